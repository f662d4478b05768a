// The line of advice after a refused block or start command: for each refusal byte of our
// firmware the row it draws, with the block's words where the row names them; none for a reply
// that no row answers; the rows' bytes and memory figures against the firmware's own files; and
// the line on standard error after a write phase that ends on a refusal, standard output as it
// was.
#include "console/advice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/replies.inc"
#include "image/word_image.h"
#include "protocol/phases.h"
#include "simulators/common/parts.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/com1_start.h"
#include "tests/support/program_state.h"
#include "tests/support/scripted_peer.h"

namespace {

const std::string COUNT_ROW =
    "The block's byte count came damaged: a frame damaged on the line; check the wiring and the "
    "speed, and download again\n";
const std::string CHECKSUM_ROW =
    "The block's data did not match its checksum: a frame damaged on the line; download again, "
    "and if it stays, lower the speed or check the cable\n";
const std::string WRITE_FAILED_ROW =
    "The chip's memory did not read back as written: worn flash or EEPROM, a supply too low for "
    "writing, or self-writes forbidden by the configuration word (see docs/firmware.md)\n";
const std::string INCOMPLETE_ROW =
    "The block came cut short or with broken bytes: check the cable, the adapter's flow "
    "control, and that no other program uses the port; download again\n";
const std::string SESSION_ROW =
    "The bootloader would not start a program from a session that was not clean: a byte was "
    "damaged, lost or added on the line, or the session had closed; download again\n";

struct refusal_case {
    const char* name;
    uint8_t reply;
    uint16_t first_word;
    uint16_t last_word;
    std::string err;  // the whole of standard error; empty: no row answers
};

void PrintTo(const refusal_case& c, std::ostream* os) {
    *os << c.name;
}

class RefusalAdviceTest : public testing::TestWithParam<refusal_case> {};

TEST_P(RefusalAdviceTest, PrintsTheRowOfTheByteOnStandardError) {
    const refusal_case& c = GetParam();
    captured_output out =
        capture([&] { print_refusal_advice(c.reply, c.first_word, c.last_word); });
    EXPECT_EQ(out.out, "");
    EXPECT_EQ(out.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RefusalAdviceTest,
    testing::Values(
        refusal_case{"F1Count", 0xF1, 0x0000, 0x000F, COUNT_ROW},
        refusal_case{"F2Checksum", 0xF2, 0x0010, 0x0010, CHECKSUM_ROW},
        refusal_case{"F3IntoTheRegionOf4K", 0xF3, 0x0DF8, 0x0E07,
                     "The block 0x0DF8-0x0E07 reaches the bootloader's region or past the flash "
                     "of a 4K part (PIC16F873/874), whose region starts at 0x0E00: keep the "
                     "program below 0x0E00\n"},
        refusal_case{"F3PastTheFlashOf4K", 0xF3, 0x1DF0, 0x1DFF,
                     "The block 0x1DF0-0x1DFF reaches the bootloader's region or past the flash "
                     "of a 4K part (PIC16F873/874), whose region starts at 0x0E00: keep the "
                     "program below 0x0E00\n"},
        refusal_case{"F3IntoTheRegionOf8K", 0xF3, 0x1E00, 0x1E07,
                     "The block 0x1E00-0x1E07 reaches the bootloader's region: keep the program "
                     "below 0x1E00 on an 8K part (PIC16F876/877), below 0x0E00 on a 4K part "
                     "(PIC16F873/874)\n"},
        refusal_case{"F3AtTheTopOfTheFlash", 0xF3, 0x1FFF, 0x1FFF,
                     "The block 0x1FFF-0x1FFF reaches the bootloader's region: keep the program "
                     "below 0x1E00 on an 8K part (PIC16F876/877), below 0x0E00 on a 4K part "
                     "(PIC16F873/874)\n"},
        refusal_case{"F3WhereThereIsNoMemory", 0xF3, 0x2004, 0x2006,
                     "The block 0x2004-0x2006 lies where the chip has no memory: of "
                     "0x2000-0x20FF only the ID words 0x2000-0x2003 and the configuration word "
                     "0x2007 are taken\n"},
        refusal_case{"F3IntoTheMarkerOf8K", 0xF3, 0x21F8, 0x21FF,
                     "The block 0x21F8-0x21FF reaches the download marker or past the EEPROM: "
                     "keep EEPROM data below 0x21FE on an 8K part, below 0x217E on a 4K part\n"},
        refusal_case{"F3PastTheEepromOf4K", 0xF3, 0x2180, 0x2180,
                     "The block 0x2180-0x2180 reaches the download marker or past the EEPROM: "
                     "keep EEPROM data below 0x21FE on an 8K part, below 0x217E on a 4K part\n"},
        refusal_case{"F4WriteFailed", 0xF4, 0x0100, 0x010F, WRITE_FAILED_ROW},
        refusal_case{"F5Incomplete", 0xF5, 0x0100, 0x010F, INCOMPLETE_ROW},
        refusal_case{"F6Session", 0xF6, 0x0100, 0x010F, SESSION_ROW},
        // Replies that are no refusal of our firmware's: the phase's line says it all.
        refusal_case{"DoneBeforeDataOk", 0xE4, 0x0000, 0x000F, ""},
        refusal_case{"LateSyncAnswer", 0xEB, 0x0000, 0x000F, ""},
        refusal_case{"Zero", 0x00, 0x0000, 0x000F, ""},
        refusal_case{"F7", 0xF7, 0x0000, 0x000F, ""}, refusal_case{"F0", 0xF0, 0x0000, 0x000F, ""}),
    case_name());

class StartRefusalAdviceTest : public testing::TestWithParam<refusal_case> {};

// The start command names no block, so the address rows are left out there.
TEST_P(StartRefusalAdviceTest, PrintsTheRowsThatNameNoBlock) {
    const refusal_case& c = GetParam();
    captured_output out = capture([&] { print_start_refusal_advice(c.reply); });
    EXPECT_EQ(out.out, "");
    EXPECT_EQ(out.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StartRefusalAdviceTest,
    testing::Values(refusal_case{"F6Session", 0xF6, 0, 0, SESSION_ROW},
                    refusal_case{"F4WriteFailed", 0xF4, 0, 0, WRITE_FAILED_ROW},
                    refusal_case{"F3Address", 0xF3, 0, 0, ""},
                    refusal_case{"DataOk", 0xE7, 0, 0, ""}, refusal_case{"Zero", 0x00, 0, 0, ""}),
    case_name());

// The rows' bytes are the firmware's refusal bytes, one row for each.
struct byte_case {
    const char* name;
    uint8_t reply;
    advice which;
};

void PrintTo(const byte_case& c, std::ostream* os) {
    *os << c.name;
}

class RefusalBytesTest : public testing::TestWithParam<byte_case> {};

TEST_P(RefusalBytesTest, TheFirmwaresByteDrawsItsRow) {
    const byte_case& c = GetParam();
    advice which = ADVICE_NO_READ_COMMAND;
    ASSERT_TRUE(refusal_advice(c.reply, 0x0100, &which));
    EXPECT_EQ(which, c.which);
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, RefusalBytesTest,
    testing::Values(byte_case{"RefuseCount", REFUSE_COUNT, ADVICE_REFUSED_COUNT},
                    byte_case{"RefuseChecksum", REFUSE_CHECKSUM, ADVICE_REFUSED_CHECKSUM},
                    byte_case{"RefuseAddress", REFUSE_ADDRESS, ADVICE_REFUSED_ADDRESS_REGION},
                    byte_case{"WriteFailed", WRITE_FAILED, ADVICE_WRITE_FAILED},
                    byte_case{"RefuseIncomplete", REFUSE_INCOMPLETE, ADVICE_REFUSED_INCOMPLETE},
                    byte_case{"RefuseSession", REFUSE_SESSION, ADVICE_REFUSED_SESSION}),
    case_name());

// The address rows' ranges and figures are those of the firmware's memory map on each part of
// the parts table: the row that a block ending at the part's region draws names the region's
// start, and the EEPROM row the marker's first byte.
std::string hex4(unsigned value) {
    char text[8];
    snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

TEST(RefusalAddressRowsTest, NameEachPartsRegionAndMarker) {
    for (const pic_part& part : PIC_PARTS) {
        SCOPED_TRACE(part.name);
        const unsigned region = BOOT_START(part.flash_words);
        advice which = ADVICE_NO_READ_COMMAND;
        ASSERT_TRUE(refusal_advice(REFUSE_ADDRESS, static_cast<uint16_t>(region), &which));
        const std::string row = advice_format(which);
        EXPECT_NE(row.find("below " + hex4(region)), std::string::npos) << row;
        // Program memory just below the region is no 4K region: the row there is another.
        if (part.flash_words == 0x1000) {
            EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_4K_REGION);
            ASSERT_TRUE(refusal_advice(REFUSE_ADDRESS, static_cast<uint16_t>(region - 1), &which));
            EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_REGION);
        } else {
            EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_REGION);
            ASSERT_TRUE(refusal_advice(REFUSE_ADDRESS, static_cast<uint16_t>(region - 1), &which));
            EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_4K_REGION);
        }
        const unsigned marker = EEPROM_BASE + EEPROM_MARKER_S(part.eeprom_bytes);
        ASSERT_TRUE(refusal_advice(REFUSE_ADDRESS, static_cast<uint16_t>(marker), &which));
        EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_EEPROM);
        EXPECT_NE(std::string(advice_format(which)).find("below " + hex4(marker)),
                  std::string::npos);
    }
    advice which = ADVICE_NO_READ_COMMAND;
    ASSERT_TRUE(refusal_advice(REFUSE_ADDRESS, ID_BASE + ID_COUNT, &which));
    EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_NO_MEMORY);
    ASSERT_TRUE(refusal_advice(REFUSE_ADDRESS, EEPROM_BASE - 1, &which));
    EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_NO_MEMORY);
    ASSERT_TRUE(refusal_advice(REFUSE_ADDRESS, EEPROM_BASE, &which));
    EXPECT_EQ(which, ADVICE_REFUSED_ADDRESS_EEPROM);
}

// A write phase that ends on a refusal: its line on standard output as ever, then the row, with
// the refused block's words.
struct phase_case {
    const char* name;
    std::vector<peer_answer> frame_answers;
    std::string out;
    std::string err;
};

void PrintTo(const phase_case& c, std::ostream* os) {
    *os << c.name;
}

class RefusedPhaseTest : public peer_on_com1, public testing::WithParamInterface<phase_case> {};

TEST_P(RefusedPhaseTest, TheAdviceFollowsThePhasesLine) {
    const phase_case& c = GetParam();
    load_worked_example_image();
    peer.frame_answers = c.frame_answers;
    int status = -1;
    captured_output out = capture([] { write_image(); }, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.out, c.out);
    EXPECT_EQ(out.err, c.err);
}

const peer_answer ACCEPTED{{0xE7, 0xE4}};

INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedPhaseTest,
    testing::Values(
        phase_case{"AddressOfTheThirdBlock",
                   {ACCEPTED, ACCEPTED, {{0xF3}}},
                   "Writing: ... - data error [F3]\n",
                   "The block 0x0107-0x0107 reaches the bootloader's region: keep the "
                   "program below 0x1E00 on an 8K part (PIC16F876/877), below 0x0E00 "
                   "on a 4K part (PIC16F873/874)\n"},
        phase_case{
            "ChecksumOfTheFirstBlock", {{{0xF2}}}, "Writing: . - data error [F2]\n", CHECKSUM_ROW},
        phase_case{"WriteOfTheSecondBlock",
                   {ACCEPTED, {{0xE7, 0xF4}}},
                   "Writing: .. - bad write [F4]\n",
                   WRITE_FAILED_ROW},
        phase_case{"NoRefusalByte", {{{0xE7, 0xE7}}}, "Writing: . - bad write [E7]\n", ""}),
    case_name());

}  // namespace
