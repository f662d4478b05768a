// The reply to a read request and its check, on the whole chip and under the firmware's map of
// an 8K and a 4K part: what each part of memory reads back as, after frames have written it,
// and which requests are answered E6, F1 or F3. A read changes nothing the chip holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames.h"
#include "held_words.h"
#include "read_replies.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

// Feeds bytes, all at one instant; the bytes of the replies to them.
byte_list answers(simulated_bootloader& chip, const byte_list& bytes) {
    byte_list out;
    for (std::uint8_t b : bytes) {
        for (const due_reply& r : chip.feed(b, instant{0}).replies)
            out.push_back(r.byte);
    }
    return out;
}

// The worked reply, checked by hand: E9 00 00 01 over a word 2805 gives E8 28 05, then S1 over
// 00 00 01 E8 28 05 = 0x116 -> 16 and S2 over 00 00 01 E9 11 16 = 0x211 -> 11.
TEST(ReadReply, CarriesTheWordAndItsCheck) {
    simulated_bootloader chip{fault_settings{}};
    answers(chip, byte_list{CMD_SYNC} + block_frame(0x0000, {0x2805}));
    EXPECT_EQ(answers(chip, {CMD_READ, 0x00, 0x00, 0x01}),
              (byte_list{REPLY_WORDS, 0x28, 0x05, 0x16, 0x11}));
}

struct read_case {
    const char* name;
    const char* part;               // --firmware-map's; nullptr: the whole chip
    std::vector<byte_list> frames;  // written first, in a session of their own
    std::uint16_t first;
    std::uint8_t count;
    std::uint8_t kind;
    std::vector<std::uint16_t> words;  // with REPLY_WORDS
};

void PrintTo(const read_case& c, std::ostream* os) {
    *os << c.name;
}

class ReadReplies : public testing::TestWithParam<read_case> {};

TEST_P(ReadReplies, AnswersWithTheWordsOrTheRefusalAndTheCheck) {
    const read_case& c = GetParam();
    const memory_map map{c.part != nullptr ? pic_part_named(c.part) : nullptr};
    ASSERT_EQ(map.firmware(), c.part != nullptr);
    simulated_bootloader chip{fault_settings{}, map};
    byte_list download = {CMD_SYNC};
    for (const byte_list& frame : c.frames)
        download = download + frame;
    answers(chip, download + byte_list{CMD_RUN});
    chip.new_session();
    answers(chip, {CMD_SYNC});
    const word_map before = held(chip);

    const byte_list request = read_request_bytes(c.first, c.count);
    std::vector<std::string> events;
    byte_list replies;
    for (std::uint8_t b : request) {
        const step_result step = chip.feed(b, instant{0});
        events.insert(events.end(), step.events.begin(), step.events.end());
        for (const due_reply& r : step.replies)
            replies.push_back(r.byte);
    }
    EXPECT_EQ(replies, read_reply_bytes(request, c.kind, word_bytes(c.words)));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "read " + hex(c.first, 4) + ' ' + hex(c.count, 2));
    EXPECT_EQ(held(chip), before);
    EXPECT_EQ(chip.tally().reads, 1u);
}

// count words never written.
std::vector<std::uint16_t> erased(std::size_t count) {
    return std::vector<std::uint16_t>(count, 0x3FFF);
}

constexpr std::uint32_t REGION_4K = pic_part_named("16f874")->boot_start();

// The frames carry bits above the 14 a program word keeps and EEPROM words above their byte:
// the reply gives what the chip holds.
const std::vector<byte_list> PROGRAM = {
    block_frame(0x0000, {0x2805, 0x3001, 0x0000, 0xFFFF, 0x0123}), block_frame(0x0020, {0xC805})};
const std::vector<byte_list> EEPROM = {block_frame(0x2100, {0x3FAB, 0x0000})};

INSTANTIATE_TEST_SUITE_P(
    WholeChip, ReadReplies,
    testing::Values(
        read_case{"ResetWordsWhereSent",
                  nullptr,
                  PROGRAM,
                  0x0000,
                  5,
                  REPLY_WORDS,
                  {0x2805, 0x3001, 0x0000, 0x3FFF, 0x0123}},
        read_case{"ProgramWordAs14Bits", nullptr, PROGRAM, 0x0020, 1, REPLY_WORDS, {0x0805}},
        read_case{"NeverWrittenAtTheTop", nullptr, {}, 0x1FE0, 32, REPLY_WORDS, erased(32)},
        read_case{"EepromBytes", nullptr, EEPROM, 0x2100, 3, REPLY_WORDS, {0x00AB, 0x0000, 0x00FF}},
        read_case{"LastEepromByte", nullptr, {}, 0x21FF, 1, REPLY_WORDS, {0x00FF}},
        read_case{"IdWords", nullptr, {block_frame(0x2000, {1})}, 0x2000, 4, REPLY_UNREADABLE, {}},
        read_case{"IdWordsToConfigurationWord", nullptr, {}, 0x2000, 8, REPLY_UNREADABLE, {}},
        read_case{"ConfigurationWord", nullptr, {}, 0x2007, 1, REPLY_UNREADABLE, {}},
        read_case{"CountZero", nullptr, {}, 0x0000, 0, REFUSE_COUNT, {}},
        read_case{"Count33", nullptr, {}, 0x0000, 33, REFUSE_COUNT, {}},
        read_case{"ProgramIntoIdWords", nullptr, {}, 0x1FFF, 2, REFUSE_ADDRESS, {}},
        read_case{"ConfigurationWordAndPast", nullptr, {}, 0x2007, 2, REFUSE_ADDRESS, {}},
        read_case{"NoMemory", nullptr, {}, 0x2008, 1, REFUSE_ADDRESS, {}},
        read_case{"PastTheEeprom", nullptr, {}, 0x21F0, 32, REFUSE_ADDRESS, {}},
        read_case{"PastTheAddresses", nullptr, {}, 0xFFF0, 32, REFUSE_ADDRESS, {}}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    FirmwareMap8K, ReadReplies,
    testing::Values(
        read_case{"ResetWordsFromTheSlot",
                  "16f877",
                  PROGRAM,
                  0x0000,
                  5,
                  REPLY_WORDS,
                  {0x2805, 0x3001, 0x0000, 0x3FFF, 0x0123}},
        read_case{"ResetWordsNeverLoaded", "16f877a", {}, 0x0000, 4, REPLY_WORDS, erased(4)},
        read_case{"LastWordBelowTheRegion",
                  "16f877a",
                  {block_frame(BOOT_REGION_START - 1, {0x2ABC})},
                  BOOT_REGION_START - 1,
                  1,
                  REPLY_WORDS,
                  {0x2ABC}},
        read_case{"IntoTheRegion", "16f877", {}, BOOT_REGION_START - 1, 2, REFUSE_ADDRESS, {}},
        read_case{"TheSlot", "16f877", PROGRAM, RESET_SLOT_START, 4, REFUSE_ADDRESS, {}},
        read_case{"TheRegionsTop", "16f877", PROGRAM, PROGRAM_END - 4, 4, REFUSE_ADDRESS, {}},
        read_case{"IdWords", "16f877", {}, 0x2000, 4, REPLY_UNREADABLE, {}},
        read_case{"CountAbove32", "16f877", {}, 0x0100, 0xFF, REFUSE_COUNT, {}},
        read_case{"NoMemory", "16f877", {}, 0x20FF, 1, REFUSE_ADDRESS, {}},
        read_case{"EepromBytes", "16f877", EEPROM, 0x2100, 2, REPLY_WORDS, {0x00AB, 0x0000}},
        // The download before set the marker's D byte; a read sees both bytes erased.
        read_case{"MarkerBytesAsErased",
                  "16f877",
                  EEPROM,
                  0x21FC,
                  4,
                  REPLY_WORDS,
                  {0x00FF, 0x00FF, 0x00FF, 0x00FF}},
        read_case{"PastTheEeprom", "16f877", {}, 0x21FF, 2, REFUSE_ADDRESS, {}}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    FirmwareMap4K, ReadReplies,
    testing::Values(
        read_case{"ResetWordsFromTheSlot",
                  "16f874",
                  PROGRAM,
                  0x0001,
                  4,
                  REPLY_WORDS,
                  {0x3001, 0x0000, 0x3FFF, 0x0123}},
        read_case{
            "LastWordBelowTheRegion", "16f873a", {}, REGION_4K - 32, 32, REPLY_WORDS, erased(32)},
        read_case{"IntoTheRegion", "16f874", {}, REGION_4K - 31, 32, REFUSE_ADDRESS, {}},
        read_case{"Where8KPartsHaveProgram", "16f874", {}, 0x1000, 1, REFUSE_ADDRESS, {}},
        read_case{"ConfigurationWord", "16f874", {}, 0x2007, 1, REPLY_UNREADABLE, {}},
        read_case{"LastEepromByte", "16f874", {}, 0x217F, 1, REPLY_WORDS, {0x00FF}},
        read_case{"MarkerBytesAsErased",
                  "16f874a",
                  {block_frame(0x217D, {0x0012})},
                  0x217D,
                  3,
                  REPLY_WORDS,
                  {0x0012, 0x00FF, 0x00FF}},
        read_case{"PastTheEeprom", "16f874", {}, 0x2180, 1, REFUSE_ADDRESS, {}}),
    case_name());

}  // namespace
