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

using namespace chip;

struct agreement_case {
    const char* name;
    word_map words;  // the file's; empty for examples/blink.hex
    std::vector<std::string> chip_faults;
    std::vector<std::string> target_faults;
};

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

class target_and_chip : public testing::TestWithParam<agreement_case> {};

TEST_P(target_and_chip, give_the_same_console_status_and_words) {
    const agreement_case& c = GetParam();
    scratch_folder files("chip-agree");
    const std::string file =
        c.words.empty() ? BLINK : files.write("f.hex", hex_text_of(c.words, 16));

    std::vector<std::string> target_options = {"--firmware-map", "--baud", "115200"};
    target_options.insert(target_options.end(), c.target_faults.begin(), c.target_faults.end());
    target_process target(target_options);
    ASSERT_FALSE(target.line().empty()) << target.account();
    const run_result on_target = run_hexpush({"-P" + target.line(), "-S115200", file}, RUN_SECONDS);
    ASSERT_TRUE(target.finish()) << target.account();

    chip_process chip(chip_options(115200, c.chip_faults));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result on_chip = download(chip, 115200, file);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(on_chip.status, on_target.status);
    EXPECT_EQ(after_banner(on_chip.out), after_banner(on_target.out));
    EXPECT_EQ(on_chip.err, on_target.err);
    // The target's dump holds the words it wrote; the chip's, the firmware with its writes and
    // its download marker, which the target does not keep: done after a complete download,
    // cleared when a download that wrote something did not complete, untouched otherwise.
    word_map expected = overlaid(firmware_words(115200), target.memory());
    if (on_target.status == 0)
        expected = with_marker(expected, MAP_8K, MARKER_DONE);
    else if (!target.memory().empty())
        expected = with_marker(expected, MAP_8K, MARKER_CLEARED);
    EXPECT_EQ(chip.memory(), expected) << target.account() << chip.account();
}

// The chip's flipped byte and the target's corrupted one are the same byte: the first data
// byte of the first frame, after the one call and the frame's five bytes before its data.
INSTANTIATE_TEST_SUITE_P(
    files, target_and_chip,
    testing::Values(
        agreement_case{"blink", {}, {}, {}},
        agreement_case{"reset_words", run_of(0x0000, 6), {}, {}},
        agreement_case{"last_words_below_the_region", run_of(MAP_8K.boot_start() - 4, 4), {}, {}},
        agreement_case{"word_in_the_region",
                       joined(run_of(0x0200, 3), run_of(MAP_8K.boot_start(), 1)),
                       {},
                       {}},
        agreement_case{"word_at_no_memory", joined(run_of(0x0300, 3), run_of(0x2004, 1)), {}, {}},
        agreement_case{"word_past_the_eeprom", run_of(0x2200, 1), {}, {}},
        agreement_case{"id_and_configuration_words",
                       joined(run_of(0x2000, 4), run_of(CONFIG_ADDRESS, 1, 0x3F3A)),
                       {},
                       {}},
        agreement_case{"eeprom_bytes", run_of(EEPROM_BASE + 0x40, 24, 0x0110), {}, {}},
        agreement_case{"checksum_refused", run_of(0x0400, 16), {"--flip=7"}, {"--corrupt", "1"}}),
    case_name());

}  // namespace
