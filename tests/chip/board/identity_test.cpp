// The identity command on the chip, byte for byte: in an open session E1 is answered E0, the
// version, the part's flash words, its bootloader region's start, its EEPROM bytes, the marker's
// two bytes and the commands that the firmware has (the read, and the checksum when the shipped
// files have it; a build with READ_COMMAND=0 has neither, since a checksum of one word would
// reveal that word), then S1 S2. Before the session is open it is a stray byte, unanswered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/replies.inc"
#include "tests/chip/board/raw_download.h"
#include "tests/chip/board/raw_query.h"
#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
// How long a test listens for a reply that must not come.
constexpr double NO_REPLY_SECONDS = 0.5;

struct identity_case {
    const char* name;
    const char* part;
    const char* firmware;  // a file of the chip tests' build; nullptr for the shipped one
    uint8_t commands;
};

// The commands byte of a shipped file.
constexpr uint8_t SHIPPED = HAS_READ | (HEXPUSH_SHIPPED_CHECKSUM ? HAS_CHECKSUM : 0);

const identity_case CASES[] = {
    {"16f877", "16f877", nullptr, SHIPPED},
    {"16f874", "16f874", nullptr, SHIPPED},
    {"16f877a", "16f877a", nullptr, SHIPPED},
    {"16f874a", "16f874a", nullptr, SHIPPED},
    {"16f877_without_the_read_command", "16f877", "boot-16f877-20mhz-115200-no-read.hex", 0},
};

class identity : public testing::TestWithParam<identity_case> {};

TEST_P(identity, is_answered_byte_for_byte_in_an_open_session) {
    const identity_case& c = GetParam();
    const pic_part* part = pic_part_named(c.part);
    ASSERT_NE(part, nullptr);
    std::vector<std::string> more;
    if (c.firmware != nullptr)
        more.push_back(std::string("--firmware=") + HEXPUSH_CHIP_TEST_FIRMWARE + "/" + c.firmware);
    chip_process chip(chip_options(*part, BAUD, more));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    host.send({IDENTIFY});
    EXPECT_EQ(host.receive(1, NO_REPLY_SECONDS), std::vector<uint8_t>()) << chip.account();
    host.send({0xEA});
    ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
    const std::vector<uint8_t> expected = identity_reply(*part, c.commands);
    host.send({IDENTIFY});
    EXPECT_EQ(host.receive(expected.size() + 1, 2 * NO_REPLY_SECONDS), expected) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(firmware, identity, testing::ValuesIn(CASES), case_name());

}  // namespace
