// hexpush-target with the firmware's map and the chip that runs the firmware agree: the same file
// downloaded into each gives the same console and status, and the same words written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

struct agreement_case {
    const char* name;
    word_map (*words)(const pic_part& part);  // the file's; nullptr for examples/blink.hex
    std::vector<std::string> chip_faults;
    std::vector<std::string> target_faults;
};

// A chip of each family and size, by the name both simulators take.
struct part_case {
    const char* name;  // for the case's name
    const char* chip;
};

const part_case PARTS[] = {
    {"_16f877", "16f877"}, {"_16f874", "16f874"}, {"_16f877a", "16f877a"}, {"_16f874a", "16f874a"}};

// count words from address on, with values that no word of the firmware's holds there.
word_map run_of(uint32_t address, uint32_t count, uint16_t first = 0x0A00) {
    word_map words;
    for (uint32_t i = 0; i < count; i++)
        words[address + i] = static_cast<uint16_t>(first + 0x35 * i);
    return words;
}

word_map joined(word_map a, const word_map& b) {
    a.insert(b.begin(), b.end());
    return a;
}

class target_and_chip : public testing::TestWithParam<std::tuple<agreement_case, part_case>> {};

TEST_P(target_and_chip, give_the_same_console_status_and_words) {
    const agreement_case& c = std::get<0>(GetParam());
    const pic_part* found = pic_part_named(std::get<1>(GetParam()).chip);
    ASSERT_NE(found, nullptr);
    const pic_part& model = *found;
    scratch_folder files("chip-agree");
    const std::string file =
        c.words == nullptr ? BLINK : files.write("f.hex", hex_text_of(c.words(model), 16));

    std::vector<std::string> target_options = {std::string("--firmware-map=") + model.name,
                                               "--baud", "115200"};
    target_options.insert(target_options.end(), c.target_faults.begin(), c.target_faults.end());
    target_process target(target_options);
    ASSERT_FALSE(target.line().empty()) << target.account();
    const run_result on_target = run_hexpush({"-P" + target.line(), "-S115200", file}, RUN_SECONDS);
    ASSERT_TRUE(target.finish()) << target.account();

    chip_process chip(chip_options(model, 115200, c.chip_faults));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result on_chip = download(chip, 115200, file);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(on_chip.status, on_target.status);
    EXPECT_EQ(after_banner(on_chip.out), after_banner(on_target.out));
    EXPECT_EQ(on_chip.err, on_target.err);
    // The target's dump holds the words it wrote, its download marker included; the chip's, the
    // firmware with the same writes.
    EXPECT_EQ(chip.memory(), overlaid(firmware_words(115200, model), target.memory()))
        << target.account() << chip.account();
}

// The chip's flipped byte and the target's corrupted one are the same byte: the first data
// byte of the first frame, after the one call and the frame's five bytes before its data.
const agreement_case CASES[] = {
    {"blink", nullptr, {}, {}},
    {"reset_words", [](const pic_part&) { return run_of(0x0000, 6); }, {}, {}},
    {"last_words_below_the_region",
     [](const pic_part& part) { return run_of(part.boot_start() - 4, 4); },
     {},
     {}},
    {"word_in_the_region",
     [](const pic_part& part) { return joined(run_of(0x0200, 3), run_of(part.boot_start(), 1)); },
     {},
     {}},
    {"word_at_no_memory",
     [](const pic_part&) { return joined(run_of(0x0300, 3), run_of(0x2004, 1)); },
     {},
     {}},
    {"word_past_the_eeprom",
     [](const pic_part& part) { return run_of(EEPROM_BASE + part.eeprom_bytes, 1); },
     {},
     {}},
    {"id_and_configuration_words",
     [](const pic_part&) { return joined(run_of(0x2000, 4), run_of(CONFIG_ADDRESS, 1, 0x3F3A)); },
     {},
     {}},
    {"eeprom_bytes",
     [](const pic_part&) { return run_of(EEPROM_BASE + 0x40, 24, 0x0110); },
     {},
     {}},
    {"checksum_refused",
     [](const pic_part&) { return run_of(0x0400, 16); },
     {"--flip=7"},
     {"--corrupt", "1"}},
};

INSTANTIATE_TEST_SUITE_P(files, target_and_chip,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(PARTS)),
                         combined_case_name());

}  // namespace
