// The bootloader firmware's memory map: where each address goes at the boundaries of its parts,
// and whole frames under it, refused as a whole or stored with the reset words in their slot.
#include "simulators/target/firmware_map.h"

#include <gtest/gtest.h>

#include <string>

#include "frames.h"
#include "held_words.h"
#include "simulators/target/bootloader.h"
#include "simulators/target/codes.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

struct place_case {
    std::uint32_t address;
    placement_kind placement;
    std::uint32_t to;  // where a stored word goes
};

std::string name_of(const place_case& c) {
    return "Word" + hex_part(c.address);
}

void PrintTo(const place_case& c, std::ostream* os) {
    *os << name_of(c);
}

class FirmwareMapPlace : public testing::TestWithParam<place_case> {};

TEST_P(FirmwareMapPlace, PlacesTheWordAsTheFirmwareDoes) {
    const place_case& c = GetParam();
    const word_destination d = destination(map_kind::firmware, c.address);
    EXPECT_EQ(d.placement, c.placement);
    EXPECT_EQ(d.address, c.to);
    const word_destination whole = destination(map_kind::whole_chip, c.address);
    EXPECT_EQ(whole.placement, placement_kind::stored);
    EXPECT_EQ(whole.address, c.address);
}

constexpr placement_kind STORED = placement_kind::stored;
constexpr placement_kind SKIPPED = placement_kind::skipped;
constexpr placement_kind REFUSED = placement_kind::refused;

INSTANTIATE_TEST_SUITE_P(
    Boundaries, FirmwareMapPlace,
    testing::Values(place_case{0x0000, STORED, 0x1F01}, place_case{0x0003, STORED, 0x1F04},
                    place_case{0x0004, STORED, 0x0004}, place_case{0x1EFF, STORED, 0x1EFF},
                    place_case{0x1F00, REFUSED, 0x1F00}, place_case{0x1F01, REFUSED, 0x1F01},
                    place_case{0x1FFF, REFUSED, 0x1FFF}, place_case{0x2000, SKIPPED, 0x2000},
                    place_case{0x2003, SKIPPED, 0x2003}, place_case{0x2004, REFUSED, 0x2004},
                    place_case{0x2006, REFUSED, 0x2006}, place_case{0x2007, SKIPPED, 0x2007},
                    place_case{0x2008, REFUSED, 0x2008}, place_case{0x20FF, REFUSED, 0x20FF},
                    place_case{0x2100, STORED, 0x2100}, place_case{0x21FF, STORED, 0x21FF},
                    place_case{0x2200, REFUSED, 0x2200}, place_case{0xFFFF, REFUSED, 0xFFFF}),
    named_by_function());

// Feeds a sync and then bytes; the bytes the chip answered after its sync answer.
byte_list answers(simulated_bootloader& chip, const byte_list& bytes) {
    byte_list out;
    bool synced = false;
    for (std::uint8_t b : byte_list{CMD_SYNC} + bytes) {
        for (const due_reply& r : chip.feed(b, instant{0}).replies) {
            if (synced)
                out.push_back(r.byte);
            synced = true;
        }
    }
    return out;
}

struct frame_case {
    const char* name;
    std::uint16_t first;
    std::vector<std::uint16_t> words;
    byte_list replies;
    word_map held;  // besides the good frame after it
};

void PrintTo(const frame_case& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareMapFrames : public testing::TestWithParam<frame_case> {};

// Each frame is followed by a good one, which must be taken whatever became of the first.
TEST_P(FirmwareMapFrames, TakesOrRefusesTheWholeFrame) {
    const frame_case& c = GetParam();
    simulated_bootloader chip{fault_settings{}, map_kind::firmware};
    const byte_list after = block_frame(0x0800, {0x0ABC});
    EXPECT_EQ(answers(chip, block_frame(c.first, c.words) + after),
              (c.replies + byte_list{REPLY_DATA_OK, REPLY_DONE}));
    word_map want = c.held;
    want[0x0800] = 0x0ABC;
    EXPECT_EQ(held(chip), want);
}

const byte_list TAKEN = {REPLY_DATA_OK, REPLY_DONE};
const byte_list ADDRESS_REFUSED = {REFUSE_ADDRESS};

INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareMapFrames,
    testing::Values(
        frame_case{"ResetWordsIntoTheSlot",
                   0x0000,
                   {0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006},
                   TAKEN,
                   {{0x1F01, 0x3001},
                    {0x1F02, 0x3002},
                    {0x1F03, 0x3003},
                    {0x1F04, 0x3004},
                    {0x0004, 0x3005},
                    {0x0005, 0x3006}}},
        frame_case{"LastWordsBelowTheRegion",
                   0x1EFE,
                   {0x2801, 0xFFFF},
                   TAKEN,
                   {{0x1EFE, 0x2801}, {0x1EFF, 0x3FFF}}},
        frame_case{"LastWordInTheRegion", 0x1EFE, {0x2801, 0x2802, 0x2803}, ADDRESS_REFUSED, {}},
        frame_case{"IntoTheSlot", 0x1F01, {0x2801}, ADDRESS_REFUSED, {}},
        frame_case{"IdWordsAndAHole", 0x2002, {0x0001, 0x0002, 0x0003}, ADDRESS_REFUSED, {}},
        frame_case{"IdAndConfigurationWords", 0x2000, {0x0001, 0x0002, 0x0003, 0x0004}, TAKEN, {}},
        frame_case{"ConfigurationWord", 0x2007, {0x3F72}, TAKEN, {}},
        frame_case{"ConfigurationWordAndAHole", 0x2007, {0x3F72, 0x0001}, ADDRESS_REFUSED, {}},
        frame_case{"EepromKeepsTheLowByte",
                   0x21FE,
                   {0x3FAB, 0x00CD},
                   TAKEN,
                   {{0x21FE, 0x00AB}, {0x21FF, 0x00CD}}},
        frame_case{"PastTheEeprom", 0x21FF, {0x0001, 0x0002}, ADDRESS_REFUSED, {}}),
    case_name());

TEST(FirmwareMapLog, NamesWhereTheWordsWentAndWhatWasNotWritten) {
    simulated_bootloader chip{fault_settings{}, map_kind::firmware};
    std::vector<std::string> events;
    const byte_list bytes = byte_list{CMD_SYNC} + block_frame(0x0002, {1, 2, 3, 4}) +
                            block_frame(0x2000, {1, 2, 3, 4}) + block_frame(0x1FF0, {1});
    for (std::uint8_t b : bytes) {
        for (const std::string& e : chip.feed(b, instant{0}).events) {
            if (e.compare(0, 6, "frame ") != 0)
                events.push_back(e);
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"sync", "write 1F03 1F04", "write 0004 0005",
                                                "skip 2000 2003", "refuse address 1FF0"}));
    EXPECT_EQ(chip.tally().words_skipped, 4u);
    EXPECT_EQ(chip.tally().blocks_refused, 1u);
}

}  // namespace
