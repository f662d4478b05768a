// What the bootloader's read command returns, the test playing the host on the line: after a
// download with the real hexpush the words it wrote (the reset words from the slot, the EEPROM
// bytes as words 00 XX); on a chip with only the bootloader, blank words, the reset slot as
// shipped included; at the edges of what downloads can write, the words or the refusal (E6 for
// the ID and configuration words, F3, F1). Every reply is compared whole, its check bytes
// worked out by their definition (raw_read.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/chip/raw_read.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
// Far longer than the chip takes to answer: the limit only keeps a chip that never answers from
// hanging the test.
constexpr double REPLY_SECONDS = 10.0;
const pic_part& model(const char* name) {
    return *pic_part_named(name);
}

// Reads of count words at address, each checked against held.
struct read_at {
    uint16_t address;
    uint8_t count;
};

// The first and the last of the reset words, program memory and the EEPROM, 32 words each.
std::vector<read_at> edges_of(const pic_part& part) {
    return {{0x0000, 32},
            {static_cast<uint16_t>(part.boot_start() - 32), 32},
            {EEPROM_BASE, 32},
            {static_cast<uint16_t>(EEPROM_BASE + part.eeprom_bytes - 32), 32}};
}

// examples/blink.hex (two reset words, code, configuration word and EEPROM bytes) with the last
// 32 words below the bootloader's region and the last 16 EEPROM bytes below the marker's two:
// none of them blank, high bytes up to 3F and low bytes up to FF.
word_map image_for(const pic_part& part) {
    word_map words = hex_file_words(BLINK);
    for (uint32_t i = 0; i < 32; i++)
        words[part.boot_start() - 32 + i] = static_cast<uint16_t>((0x3E00 + 0x0107 * i) & 0x3FFF);
    for (uint32_t i = 0; i < 16; i++)
        words[EEPROM_BASE + part.eeprom_bytes - MARKER_EEPROM_BYTES - 16 + i] =
            static_cast<uint16_t>(0xF0 - 0x0F * i);
    return words;
}

// What a chip with only the firmware that took image in one download holds where a read sees
// it: image's words; the reset words that the image does not bring blank, as the session wrote
// the slot's group whole; the marker's two EEPROM bytes reading FF.
word_map held_after(const word_map& image) {
    word_map held = image;
    for (uint32_t i = 0; i < RESET_WORDS; i++)
        held.try_emplace(i, 0x3FFF);
    return held;
}

struct chip_case {
    const char* name;
    const pic_part& chip;
};

class read_after_download : public testing::TestWithParam<chip_case> {};

// The chip is reset as the test's host opens the line after hexpush's, and called in its entry
// window, which --real-time makes a second of the wall clock.
TEST_P(read_after_download, gives_the_words_written) {
    const pic_part& chip = GetParam().chip;
    chip_process sim(chip_options(chip, BAUD, {"--reset-on-attach", "--real-time"}));
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    const word_map image = image_for(chip);
    const word_map held = held_after(image);
    scratch_folder files;
    const run_result run = download(sim, BAUD, files.write("image.hex", hex_text_of(image, 16)));
    ASSERT_EQ(run.status, 0) << run.out << run.err << sim.account();
    {
        chip_host host(sim.line(), BAUD, 2);
        ASSERT_TRUE(host.is_open());
        ASSERT_TRUE(bootloader_called(host)) << sim.account();
        for (const read_at& r : edges_of(chip)) {
            const std::vector<uint8_t> want = words_reply(held, r.address, r.count);
            EXPECT_EQ(ask(host, r.address, r.count, want.size(), REPLY_SECONDS), want)
                << std::hex << r.address << "\n"
                << sim.account();
        }
    }
    ASSERT_TRUE(sim.stop()) << sim.account();
    // The reads wrote nothing: only the download's session has write events.
    EXPECT_EQ(session_events(sim, 2, "write"), std::vector<std::string>()) << sim.account();
}

INSTANTIATE_TEST_SUITE_P(chips, read_after_download,
                         testing::Values(chip_case{"on_16f877", model("16f877")},
                                         chip_case{"on_16f877a", model("16f877a")},
                                         chip_case{"on_16f874", model("16f874")},
                                         chip_case{"on_16f874a", model("16f874a")}),
                         case_name());

struct blank_case {
    const char* name;
    const pic_part& chip;
    std::vector<std::string> options;  // hexpush-chip's, beside --chip
    unsigned long baud;
};

class blank_chip : public testing::TestWithParam<blank_case> {};

// With only the bootloader on the chip, the reset slot is blank, as the file ships it: the reset
// words read blank like the rest, and so does the EEPROM. 32 words take the longest reply, at
// each kind of file's speed.
TEST_P(blank_chip, reads_blank_and_the_reset_slot_as_shipped_blank_too) {
    const blank_case& c = GetParam();
    std::vector<std::string> options = {std::string("--chip=") + c.chip.name};
    options.insert(options.end(), c.options.begin(), c.options.end());
    chip_process sim(options);
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    chip_host host(sim.line(), c.baud, 2);
    ASSERT_TRUE(host.is_open());
    ASSERT_TRUE(bootloader_called(host)) << sim.account();
    for (const read_at& r : edges_of(c.chip)) {
        const std::vector<uint8_t> want = words_reply({}, r.address, r.count);
        EXPECT_EQ(ask(host, r.address, r.count, want.size(), REPLY_SECONDS), want)
            << std::hex << r.address << "\n"
            << sim.account();
    }
}

std::string shipped(const std::string& name) {
    return "--firmware=" + std::string(HEXPUSH_FIRMWARE_DIR) + "/hexpush-boot-" + name + ".hex";
}

INSTANTIATE_TEST_SUITE_P(
    files, blank_chip,
    testing::Values(blank_case{"16f877_20mhz_115200", model("16f877"), {"--baud=115200"}, 115200},
                    blank_case{"16f877a_20mhz_9600", model("16f877a"), {"--baud=9600"}, 9600},
                    blank_case{"16f874_4mhz_19200",
                               model("16f874"),
                               {"--clock=4000000", "--baud=19200"},
                               19200},
                    blank_case{"16f874a_4mhz_9600_bor_off",
                               model("16f874a"),
                               {"--clock=4000000", shipped("16f874-4mhz-9600-bor-off")},
                               9600}),
    case_name());

// A read at an edge of what downloads write, on a chip with only the bootloader: the words
// (blank) or a refusal, each with its check bytes; the chip takes the next command after it.
struct edge_case {
    const char* name;
    const pic_part& chip;
    uint16_t address;
    uint8_t count;
    uint8_t kind;  // E8: the words follow
};

class read_edge : public testing::TestWithParam<edge_case> {};

TEST_P(read_edge, is_answered_with_its_words_or_its_refusal) {
    const edge_case& c = GetParam();
    chip_process sim(chip_options(c.chip, BAUD));
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    chip_host host(sim.line(), BAUD, 2);
    ASSERT_TRUE(host.is_open());
    ASSERT_TRUE(bootloader_called(host)) << sim.account();
    const std::vector<uint8_t> want = c.kind == WORDS ? words_reply({}, c.address, c.count)
                                                      : read_reply(c.address, c.count, c.kind);
    EXPECT_EQ(ask(host, c.address, c.count, want.size(), REPLY_SECONDS), want) << sim.account();
    host.send({0xEA});
    EXPECT_EQ(host.receive(1, REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << sim.account();
}

constexpr const pic_part& M8 = *pic_part_named("16f877");
constexpr const pic_part& M4 = *pic_part_named("16f874");

INSTANTIATE_TEST_SUITE_P(
    requests, read_edge,
    testing::Values(
        // The ID words and the configuration word, all of a request within 0x2000-0x2007.
        edge_case{"first_id_word", model("16f877"), ID_BASE, 1, UNREADABLE},
        edge_case{"configuration_word", model("16f877"), CONFIG_ADDRESS, 1, UNREADABLE},
        edge_case{"id_words_to_the_configuration_word", model("16f874a"), ID_BASE, 8, UNREADABLE},
        // Partly in them: the first and the last word decide.
        edge_case{"configuration_word_and_the_next", model("16f877"), CONFIG_ADDRESS, 2,
                  BAD_ADDRESS},
        edge_case{"below_the_id_words_into_them", model("16f877"), ID_BASE - 1, 2, BAD_ADDRESS},
        // The bootloader's region and the chip's memory.
        edge_case{"last_word_below_the_region", model("16f877"),
                  static_cast<uint16_t>(M8.boot_start() - 1), 1, WORDS},
        edge_case{"first_word_of_the_region", model("16f877"),
                  static_cast<uint16_t>(M8.boot_start()), 1, BAD_ADDRESS},
        edge_case{"across_into_the_region", model("16f877a"),
                  static_cast<uint16_t>(M8.boot_start() - 31), 32, BAD_ADDRESS},
        edge_case{"the_marker", model("16f877"), static_cast<uint16_t>(M8.marker()), 4,
                  BAD_ADDRESS},
        edge_case{"past_the_configuration_word", model("16f877"), CONFIG_ADDRESS + 1, 1,
                  BAD_ADDRESS},
        edge_case{"last_eeprom_byte", model("16f877"),
                  static_cast<uint16_t>(EEPROM_BASE + M8.eeprom_bytes - 1), 1, WORDS},
        edge_case{"past_the_eeprom", model("16f877"),
                  static_cast<uint16_t>(EEPROM_BASE + M8.eeprom_bytes), 1, BAD_ADDRESS},
        edge_case{"16f874_last_word_below_the_region", model("16f874"),
                  static_cast<uint16_t>(M4.boot_start() - 1), 1, WORDS},
        edge_case{"16f874_first_word_of_the_region", model("16f874"),
                  static_cast<uint16_t>(M4.boot_start()), 1, BAD_ADDRESS},
        edge_case{"16f874_past_the_flash", model("16f874"), 0x1000, 1, BAD_ADDRESS},
        edge_case{"16f874a_last_eeprom_byte_and_the_next", model("16f874a"),
                  static_cast<uint16_t>(EEPROM_BASE + M4.eeprom_bytes - 1), 2, BAD_ADDRESS},
        edge_case{"16f874_past_the_eeprom", model("16f874"),
                  static_cast<uint16_t>(EEPROM_BASE + M4.eeprom_bytes), 1, BAD_ADDRESS},
        // The count, checked before the address.
        edge_case{"no_word", model("16f877"), 0x0000, 0, BAD_COUNT},
        edge_case{"33_words", model("16f877"), 0x0000, 33, BAD_COUNT},
        edge_case{"no_word_of_the_configuration_word", model("16f877"), CONFIG_ADDRESS, 0,
                  BAD_COUNT},
        edge_case{"255_words", model("16f874a"), EEPROM_BASE, 255, BAD_COUNT}),
    case_name());

}  // namespace
