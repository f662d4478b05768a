// hexpush-chip as a program: a program already loaded goes where the bootloader would have put
// it (with the download marker done), a program it could not have put there is refused, a chip
// finds its firmware by the name of its memory size, and every stop signal ends it with its dump
// written.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "driver/version.h"
#include "simulators/common/parts.h"
#include "tests/chip/case_printer.h"
#include "tests/chip/echo_program.h"
#include "tests/support/case_names.h"
#include "tests/support/chip_process.h"

namespace {

using case_printer::operator<<;

// hexpush-chip's options for chip with the echo program and program already loaded (from p.hex
// in files).
std::vector<std::string> with_loaded(const char* chip, const word_map& program,
                                     const scratch_folder& files) {
    return {std::string("--chip=") + chip, echo_firmware(9600),
            "--load=" + files.write("p.hex", hex_text_of(program, 16))};
}

struct load_case {
    const char* name;
    const char* chip;
    uint32_t
        last_eeprom;  // the word of the last EEPROM byte a program has: the marker's two follow
};

class load : public testing::TestWithParam<load_case> {};

// The same form as hexpush --version, from the same version; gpsim is not started for it.
TEST(version, is_shown_as_hexpush_shows_its_own) {
    child_process version(HEXPUSH_CHIP_PROGRAM, {"--chip=16f876", "--version"});
    ASSERT_TRUE(version.wait(10));
    EXPECT_EQ(version.exit_status(), 0);
    EXPECT_EQ(version.out(), "hexpush-chip " HEXPUSH_VERSION "\n");
    EXPECT_EQ(version.err(), "");
}

TEST_P(load, puts_the_program_where_the_bootloader_would_have) {
    const load_case& c = GetParam();
    scratch_folder files("chip-load");
    const word_map program = {
        {0x0000, 0x3000}, {0x0001, 0x008A},
        {0x0002, 0x2804}, {0x0003, 0x0000},         // reset words
        {0x0200, 0x1683}, {0x0201, 0x0186},         // flash
        {0x2000, 0x0001}, {0x2007, 0x3F3A},         // ID and configuration: left out
        {0x2105, 0x0042}, {c.last_eeprom, 0x0017},  // EEPROM
    };
    chip_process chip(with_loaded(c.chip, program, files));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();

    word_map expected = echo_words(9600);
    // The slot lies where the firmware is assembled to have it on the chip; the marker, done as
    // a first download leaves it, in the EEPROM's last two bytes (S erased, so not in the dump).
    const pic_part& part = *pic_part_named(c.chip);
    for (uint32_t i = 0; i < RESET_WORDS; i++)
        expected[part.reset_slot() + i] = program.at(i);
    expected[EEPROM_BASE + EEPROM_MARKER_D(part.eeprom_bytes)] = 0xFF ^ MARKER_KEY;
    expected[0x0200] = 0x1683;
    expected[0x0201] = 0x0186;
    expected[0x2105] = 0x42;
    expected[c.last_eeprom] = 0x17;
    EXPECT_EQ(chip.memory(), expected);
}

INSTANTIATE_TEST_SUITE_P(chips, load,
                         testing::Values(load_case{"16f877", "16f877", 0x21FD},
                                         load_case{"16f874", "16f874", 0x217D},
                                         load_case{"16f877a", "16f877a", 0x21FD},
                                         load_case{"16f873a", "16f873a", 0x217D}),
                         case_name());

struct refused_case {
    const char* name;
    uint32_t address;
    const char* chip = "16f877";
};

class load_refused : public testing::TestWithParam<refused_case> {};

TEST_P(load_refused, ends_with_status_2_before_gpsim_starts) {
    scratch_folder files("chip-load");
    const word_map program = {{0x0100, 0x0000}, {GetParam().address, 0x0000}};
    chip_process chip(with_loaded(GetParam().chip, program, files));
    EXPECT_TRUE(chip.line().empty());
    chip.finish();
    ASSERT_TRUE(chip.process().exited()) << chip.account();
    EXPECT_EQ(chip.process().exit_status(), 2);
    EXPECT_NE(chip.process().err().find("p.hex"), std::string::npos) << chip.process().err();
}

INSTANTIATE_TEST_SUITE_P(
    addresses, load_refused,
    testing::Values(refused_case{"bootloader_start", 0x1E00},
                    refused_case{"bootloader_end", 0x1FFF}, refused_case{"id_gap", 0x2004},
                    refused_case{"past_eeprom", 0x2200}, refused_case{"marker", 0x21FE},
                    refused_case{"16f874_bootloader_start", 0x0E00, "16f874"},
                    refused_case{"16f874_bootloader_end", 0x0FFF, "16f874"},
                    refused_case{"16f874_past_flash", 0x1000, "16f874"},
                    refused_case{"16f874_past_eeprom", 0x2180, "16f874"},
                    refused_case{"16f874_marker", 0x217F, "16f874"},
                    refused_case{"16f876a_bootloader_start", 0x1E00, "16f876a"},
                    refused_case{"16f874a_past_flash", 0x1000, "16f874a"}),
    case_name());

struct firmware_case {
    const char* name;
    const char* chip;
    const char* file;  // the firmware it looks for at 3 MHz, a clock that no firmware is built for
};

class firmware_name : public testing::TestWithParam<firmware_case> {};

TEST_P(firmware_name, is_the_one_built_for_the_chips_memory_size) {
    chip_process chip({std::string("--chip=") + GetParam().chip, "--clock=3000000"});
    EXPECT_TRUE(chip.line().empty());
    chip.finish();
    ASSERT_TRUE(chip.process().exited()) << chip.account();
    EXPECT_EQ(chip.process().exit_status(), 2);
    EXPECT_EQ(chip.process().err(), std::string("hexpush-chip: no firmware ") + GetParam().file +
                                        " is installed or built\n");
}

INSTANTIATE_TEST_SUITE_P(
    chips, firmware_name,
    testing::Values(firmware_case{"16f876", "16f876", "hexpush-boot-16f877-3mhz-9600.hex"},
                    firmware_case{"16f873", "16f873", "hexpush-boot-16f874-3mhz-9600.hex"},
                    firmware_case{"16f877a", "16f877a", "hexpush-boot-16f877-3mhz-9600.hex"},
                    firmware_case{"16f876a", "16f876a", "hexpush-boot-16f877-3mhz-9600.hex"},
                    firmware_case{"16f874a", "16f874a", "hexpush-boot-16f874-3mhz-9600.hex"},
                    firmware_case{"16f873a", "16f873a", "hexpush-boot-16f874-3mhz-9600.hex"}),
    case_name());

struct stop_case {
    const char* name;
    int signal_number;
};

class stop_signal : public testing::TestWithParam<stop_case> {};

TEST_P(stop_signal, ends_it_with_the_dump_and_the_log_written) {
    chip_process chip({echo_firmware(9600)});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    ASSERT_TRUE(chip.stop(GetParam().signal_number)) << chip.account();
    EXPECT_EQ(chip.memory(), echo_words(9600));
    ASSERT_FALSE(chip.log().empty());
    EXPECT_EQ(chip.log().back(), "end");
}

INSTANTIATE_TEST_SUITE_P(signals, stop_signal,
                         testing::Values(stop_case{"term", SIGTERM}, stop_case{"int", SIGINT},
                                         stop_case{"hup", SIGHUP}),
                         case_name());

}  // namespace
