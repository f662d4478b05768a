// The reset cause that the bootloader keeps for the program it starts: STATUS and EECON1 as they
// were at its entry, in BOOT_STATUS_RAM and BOOT_EECON1_RAM, saved before anything of its own
// changes them. reset_cause.asm, downloaded by the test itself and started, reports them on the
// line each time it starts (and leaves EEPGD set behind it). At the power-on STATUS shows TO and
// PD set; after a reset on MCLR they are as they were, and EECON1 keeps EEPGD as the program
// left it (the bootloader's own EEPROM reads clear it: a copy taken after them shows it clear);
// after a watchdog reset (the bootloader built with the watchdog on) TO is clear. WRERR is
// unknown after a power-on and is left out. RAM 0x70-0x7F is read in bank 0, where every part
// has it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/board/board_files.h"
#include "tests/chip/board/raw_download.h"
#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr uint8_t REPORT = 0x52, RUN = 0xED;
// STATUS's TO and PD bits; EECON1's EEPGD, and its WREN, WR and RD, which every reset clears.
constexpr uint8_t TO_PD = 0x18, TO_CLEAR = 0x08;
constexpr uint8_t EEPGD = 0x80, KEPT_BITS = 0x87, CLEARED_BITS = 0x07;
// The watchdog's period with its prescaler at 1:128 is about 2.3 s; a report comes within one
// period and an entry window of the last.
constexpr double REPORT_SECONDS = 20.0;

enum class reset_kind { none, mclr, watchdog };

struct cause_case {
    const char* name;
    reset_kind reset;
    uint8_t status;  // STATUS & TO_PD after it
    uint8_t eecon1;  // EECON1 & KEPT_BITS after it
};

const cause_case CASES[] = {
    {"power_on_on_", reset_kind::none, TO_PD, 0},
    {"mclr_reset_on_", reset_kind::mclr, TO_PD, EEPGD},
    {"watchdog_reset_on_", reset_kind::watchdog, TO_CLEAR, EEPGD},
};

class reset_cause : public testing::TestWithParam<std::tuple<cause_case, family_case>> {};

TEST_P(reset_cause, is_found_by_the_started_program) {
    const cause_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    std::vector<std::string> more;
    if (c.reset == reset_kind::watchdog)
        more.push_back("--firmware=" + watchdog_firmware(part));
    chip_process chip(chip_options(part, BOARD_BAUD, more));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BOARD_BAUD);
    ASSERT_TRUE(host.is_open());
    host.send({0xEA});
    ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
    for (const auto& [address, frame] :
         group_frames(hex_file_words(board_program("reset_cause")))) {
        ASSERT_EQ(send_frame(host, frame), (std::vector<uint8_t>{DATA_OK, DONE}))
            << std::hex << address << chip.account();
    }
    host.send({RUN});
    ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{DONE}) << chip.account();

    // Started in the session after the power-on.
    std::vector<uint8_t> report = host.receive(3, REPORT_SECONDS);
    ASSERT_EQ(report.size(), 3u) << chip.account();
    EXPECT_EQ(report[0], REPORT);
    EXPECT_EQ(report[1] & TO_PD, TO_PD) << "STATUS " << std::hex << +report[1];
    EXPECT_EQ(report[2] & CLEARED_BITS, 0) << "EECON1 " << std::hex << +report[2];
    if (c.reset == reset_kind::none)
        return;

    if (c.reset == reset_kind::mclr) {
        ASSERT_TRUE(chip.reset()) << chip.account();
    }
    report = host.receive(3, REPORT_SECONDS);
    ASSERT_EQ(report.size(), 3u) << chip.account();
    EXPECT_EQ(report[0], REPORT);
    EXPECT_EQ(report[1] & TO_PD, c.status) << "STATUS " << std::hex << +report[1];
    EXPECT_EQ(report[2] & KEPT_BITS, c.eecon1) << "EECON1 " << std::hex << +report[2];
}

INSTANTIATE_TEST_SUITE_P(families, reset_cause,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(FAMILIES)),
                         combined_case_name());

}  // namespace
