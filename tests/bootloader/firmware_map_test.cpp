// The bootloader firmware's memory map for each part: where each address goes at the boundaries
// of its parts on the 8K and the 4K parts, the download marker's two EEPROM bytes included, and
// whole frames under it, refused as a whole or stored with the reset words in their slot.
#include "simulators/bootloader/firmware_map.h"

#include <gtest/gtest.h>

#include <string>

#include "frames.h"
#include "held_words.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

const pic_part& part(const char* name) {
    const pic_part* found = pic_part_named(name);
    EXPECT_NE(found, nullptr) << name;
    return found != nullptr ? *found : DEFAULT_PART;
}

struct place_case {
    const char* part;
    std::uint32_t address;
    placement_kind placement;
    std::uint32_t to;  // where a stored word goes
};

std::string name_of(const place_case& c) {
    return std::string("Part") + name_part(c.part) + "Word" + hex_part(c.address);
}

void PrintTo(const place_case& c, std::ostream* os) {
    *os << name_of(c);
}

class FirmwareMapPlace : public testing::TestWithParam<place_case> {};

// An A part's map is its partner's: the families differ in how they write, not where.
TEST_P(FirmwareMapPlace, PlacesTheWordAsTheFirmwareDoes) {
    const place_case& c = GetParam();
    for (const std::string& name : {std::string(c.part), std::string(c.part) + "a"}) {
        SCOPED_TRACE(name);
        const word_destination d = destination(memory_map{&part(name.c_str())}, c.address);
        EXPECT_EQ(d.placement, c.placement);
        EXPECT_EQ(d.address, c.to);
    }
    const word_destination whole = destination(memory_map{}, c.address);
    EXPECT_EQ(whole.placement, placement_kind::stored);
    EXPECT_EQ(whole.address, c.address);
}

constexpr placement_kind STORED = placement_kind::stored;
constexpr placement_kind SKIPPED = placement_kind::skipped;
constexpr placement_kind REFUSED = placement_kind::refused;

// The 8K parts' region is the default part's (BOOT_REGION_START up to PROGRAM_END); the 4K
// parts' lies as far below the end of their 0x1000 words.
constexpr const pic_part& PART_4K = *pic_part_named("16f874");
constexpr std::uint32_t REGION_4K = PART_4K.boot_start();
constexpr std::uint32_t SLOT_4K = PART_4K.reset_slot();

// The region's first word, its slot, its lower half and its top all refuse the frame, and so do
// the marker's bytes at the top of the EEPROM.
INSTANTIATE_TEST_SUITE_P(
    Boundaries8K, FirmwareMapPlace,
    testing::Values(place_case{"16f877", 0x0000, STORED, RESET_SLOT_START},
                    place_case{"16f877", 0x0003, STORED, RESET_SLOT_START + 3},
                    place_case{"16f877", 0x0004, STORED, 0x0004},
                    place_case{"16f877", BOOT_REGION_START - 1, STORED, BOOT_REGION_START - 1},
                    place_case{"16f877", BOOT_REGION_START, REFUSED, BOOT_REGION_START},
                    place_case{"16f877", RESET_SLOT_START, REFUSED, RESET_SLOT_START},
                    place_case{"16f877", 0x1EFF, REFUSED, 0x1EFF},
                    place_case{"16f877", 0x1F00, REFUSED, 0x1F00},
                    place_case{"16f877", PROGRAM_END - 4, REFUSED, PROGRAM_END - 4},
                    place_case{"16f877", PROGRAM_END - 1, REFUSED, PROGRAM_END - 1},
                    place_case{"16f877", 0x2000, SKIPPED, 0x2000},
                    place_case{"16f877", 0x2003, SKIPPED, 0x2003},
                    place_case{"16f877", 0x2004, REFUSED, 0x2004},
                    place_case{"16f877", 0x2006, REFUSED, 0x2006},
                    place_case{"16f877", 0x2007, SKIPPED, 0x2007},
                    place_case{"16f877", 0x2008, REFUSED, 0x2008},
                    place_case{"16f877", 0x20FF, REFUSED, 0x20FF},
                    place_case{"16f877", 0x2100, STORED, 0x2100},
                    place_case{"16f877", 0x21FD, STORED, 0x21FD},
                    place_case{"16f877", 0x21FE, REFUSED, 0x21FE},
                    place_case{"16f877", 0x21FF, REFUSED, 0x21FF},
                    place_case{"16f877", 0x2200, REFUSED, 0x2200},
                    place_case{"16f877", 0xFFFF, REFUSED, 0xFFFF},
                    place_case{"16f876", 0x0000, STORED, RESET_SLOT_START},
                    place_case{"16f876", BOOT_REGION_START, REFUSED, BOOT_REGION_START}),
    named_by_function());

// The 4K parts: no program memory from 0x1000 on (where the 8K parts' last program word and
// region lie), 128 EEPROM bytes.
INSTANTIATE_TEST_SUITE_P(Boundaries4K, FirmwareMapPlace,
                         testing::Values(place_case{"16f874", 0x0000, STORED, SLOT_4K},
                                         place_case{"16f874", 0x0003, STORED, SLOT_4K + 3},
                                         place_case{"16f874", 0x0004, STORED, 0x0004},
                                         place_case{"16f874", REGION_4K - 1, STORED, REGION_4K - 1},
                                         place_case{"16f874", REGION_4K, REFUSED, REGION_4K},
                                         place_case{"16f874", SLOT_4K, REFUSED, SLOT_4K},
                                         place_case{"16f874", 0x0EFF, REFUSED, 0x0EFF},
                                         place_case{"16f874", 0x0FFC, REFUSED, 0x0FFC},
                                         place_case{"16f874", 0x0FFF, REFUSED, 0x0FFF},
                                         place_case{"16f874", 0x1000, REFUSED, 0x1000},
                                         place_case{"16f874", BOOT_REGION_START - 1, REFUSED,
                                                    BOOT_REGION_START - 1},
                                         place_case{"16f874", 0x1FFF, REFUSED, 0x1FFF},
                                         place_case{"16f874", 0x2000, SKIPPED, 0x2000},
                                         place_case{"16f874", 0x2007, SKIPPED, 0x2007},
                                         place_case{"16f874", 0x2100, STORED, 0x2100},
                                         place_case{"16f874", 0x217D, STORED, 0x217D},
                                         place_case{"16f874", 0x217E, REFUSED, 0x217E},
                                         place_case{"16f874", 0x217F, REFUSED, 0x217F},
                                         place_case{"16f874", 0x2180, REFUSED, 0x2180},
                                         place_case{"16f874", 0x21FF, REFUSED, 0x21FF},
                                         place_case{"16f873", 0x0000, STORED, SLOT_4K},
                                         place_case{"16f873", 0x1000, REFUSED, 0x1000}),
                         named_by_function());

// Feeds bytes at instant at, a sync first when at is 0; the bytes the chip answered after its
// sync answer.
byte_list answers(simulated_bootloader& chip, const byte_list& bytes, instant at = instant{0}) {
    byte_list out;
    bool synced = at != instant{0};
    for (std::uint8_t b : (synced ? byte_list{} : byte_list{CMD_SYNC}) + bytes) {
        for (const due_reply& r : chip.feed(b, at).replies) {
            if (synced)
                out.push_back(r.byte);
            synced = true;
        }
    }
    return out;
}

struct frame_case {
    const char* name;
    const char* part;
    std::uint16_t first;
    std::vector<std::uint16_t> words;
    byte_list replies;
    word_map held;  // besides the good frame after it
};

void PrintTo(const frame_case& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareMapFrames : public testing::TestWithParam<frame_case> {};

// Each frame is followed, once the line has been quiet, by a good one, which must be taken
// whatever became of the first (a refusal drains the line until it is quiet). The marker of a
// fresh chip is not complete, so nothing clears it. Both families take and place alike.
TEST_P(FirmwareMapFrames, TakesOrRefusesTheWholeFrame) {
    const frame_case& c = GetParam();
    for (const std::string& name : {std::string(c.part), std::string(c.part) + "a"}) {
        SCOPED_TRACE(name);
        simulated_bootloader chip{fault_settings{}, memory_map{&part(name.c_str())}};
        EXPECT_EQ(answers(chip, block_frame(c.first, c.words)), c.replies);
        EXPECT_EQ(answers(chip, block_frame(0x0800, {0x0ABC}), std::chrono::seconds(1)),
                  (byte_list{REPLY_DATA_OK, REPLY_DONE}));
        word_map want = c.held;
        want[0x0800] = 0x0ABC;
        EXPECT_EQ(held(chip), want);
    }
}

const byte_list TAKEN = {REPLY_DATA_OK, REPLY_DONE};
const byte_list ADDRESS_REFUSED = {REFUSE_ADDRESS};

INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareMapFrames,
    testing::Values(
        frame_case{"ResetWordsIntoTheSlot",
                   "16f877",
                   0x0000,
                   {0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006},
                   TAKEN,
                   {{RESET_SLOT_START, 0x3001},
                    {RESET_SLOT_START + 1, 0x3002},
                    {RESET_SLOT_START + 2, 0x3003},
                    {RESET_SLOT_START + 3, 0x3004},
                    {0x0004, 0x3005},
                    {0x0005, 0x3006}}},
        frame_case{"LastWordsBelowTheRegion",
                   "16f877",
                   BOOT_REGION_START - 2,
                   {0x2801, 0xF802},
                   TAKEN,
                   {{BOOT_REGION_START - 2, 0x2801}, {BOOT_REGION_START - 1, 0x3802}}},
        frame_case{"LastWordInTheRegion",
                   "16f877",
                   BOOT_REGION_START - 2,
                   {0x2801, 0x2802, 0x2803},
                   ADDRESS_REFUSED,
                   {}},
        frame_case{"IntoTheRegionsLowerHalf",
                   "16f877",
                   BOOT_REGION_START + 0xFE,
                   {0x2801, 0x2802},
                   ADDRESS_REFUSED,
                   {}},
        frame_case{"IntoTheSlot", "16f877", RESET_SLOT_START, {0x2801}, ADDRESS_REFUSED, {}},
        frame_case{"IntoTheRegionsTop", "16f877", PROGRAM_END - 4, {0x25A5}, ADDRESS_REFUSED, {}},
        frame_case{
            "IdWordsAndAHole", "16f877", 0x2002, {0x0001, 0x0002, 0x0003}, ADDRESS_REFUSED, {}},
        frame_case{"IdAndConfigurationWords",
                   "16f877",
                   0x2000,
                   {0x0001, 0x0002, 0x0003, 0x0004},
                   TAKEN,
                   {}},
        frame_case{"ConfigurationWord", "16f877", 0x2007, {0x3F72}, TAKEN, {}},
        frame_case{
            "ConfigurationWordAndAHole", "16f877", 0x2007, {0x3F72, 0x0001}, ADDRESS_REFUSED, {}},
        frame_case{"EepromKeepsTheLowByte",
                   "16f877",
                   0x21FC,
                   {0x3FAB, 0x00CD},
                   TAKEN,
                   {{0x21FC, 0x00AB}, {0x21FD, 0x00CD}}},
        frame_case{"IntoTheMarkersBytes", "16f877", 0x21FD, {0x0001, 0x0002}, ADDRESS_REFUSED, {}},
        frame_case{"IntoTheMarkersDByte", "16f877", 0x21FF, {0x00A5}, ADDRESS_REFUSED, {}},
        frame_case{"PastTheEeprom", "16f877", 0x2200, {0x0001}, ADDRESS_REFUSED, {}},
        frame_case{"ResetWordsIntoTheSlotOf4K",
                   "16f874",
                   0x0002,
                   {0x3003, 0x3004, 0x3005},
                   TAKEN,
                   {{SLOT_4K + 2, 0x3003}, {SLOT_4K + 3, 0x3004}, {0x0004, 0x3005}}},
        frame_case{"LastWordsBelowTheRegionOf4K",
                   "16f874",
                   REGION_4K - 2,
                   {0x2801, 0x2802},
                   TAKEN,
                   {{REGION_4K - 2, 0x2801}, {REGION_4K - 1, 0x2802}}},
        frame_case{
            "IntoTheRegionOf4K", "16f874", REGION_4K - 1, {0x2801, 0x2802}, ADDRESS_REFUSED, {}},
        frame_case{"IntoTheRegionsLowerHalfOf4K",
                   "16f874",
                   REGION_4K + 0xFE,
                   {0x2801, 0x2802},
                   ADDRESS_REFUSED,
                   {}},
        frame_case{"PastTheFlashOf4K", "16f874", 0x1000, {0x2801}, ADDRESS_REFUSED, {}},
        frame_case{
            "WhereThe8KRegionIsOn4K", "16f874", RESET_SLOT_START, {0x2801}, ADDRESS_REFUSED, {}},
        frame_case{"LastEepromBytesOf4K",
                   "16f874",
                   0x217C,
                   {0x0012, 0x0034},
                   TAKEN,
                   {{0x217C, 0x0012}, {0x217D, 0x0034}}},
        frame_case{"IntoTheMarkersSByteOf4K", "16f874", 0x217E, {0x0001}, ADDRESS_REFUSED, {}},
        frame_case{"PastTheEepromOf4K", "16f874", 0x2180, {0x0001}, ADDRESS_REFUSED, {}}),
    case_name());

struct log_case {
    const char* name;
    const char* part;
    std::vector<std::string> events;
};

void PrintTo(const log_case& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareMapLog : public testing::TestWithParam<log_case> {};

TEST_P(FirmwareMapLog, NamesWhereTheWordsWentAndWhatWasNotWritten) {
    simulated_bootloader chip{fault_settings{}, memory_map{&part(GetParam().part)}};
    std::vector<std::string> events;
    const byte_list bytes = byte_list{CMD_SYNC} + block_frame(0x0002, {1, 2, 3, 4}) +
                            block_frame(0x2000, {1, 2, 3, 4}) + block_frame(0x1FF0, {1});
    for (std::uint8_t b : bytes) {
        for (const std::string& e : chip.feed(b, instant{0}).events) {
            if (e.compare(0, 6, "frame ") != 0)
                events.push_back(e);
        }
    }
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(chip.tally().words_skipped, 4u);
    EXPECT_EQ(chip.tally().blocks_refused, 1u);
}

// "write AAAA BBBB" for the reset slot's words from offset first to offset last.
std::string slot_written(std::uint32_t first, std::uint32_t last) {
    return "write " + hex(RESET_SLOT_START + first, 4) + ' ' + hex(RESET_SLOT_START + last, 4);
}

// Both families write the groups that hold the frame's words, and the log names them so; the
// marker of a fresh chip is not complete, so nothing clears it.
INSTANTIATE_TEST_SUITE_P(Families, FirmwareMapLog,
                         testing::Values(log_case{"WordByWord",
                                                  "16f877",
                                                  {"sync", slot_written(0, 3), "write 0004 0007",
                                                   "skip 2000 2003", "refuse address 1FF0"}},
                                         log_case{"GroupByGroup",
                                                  "16f877a",
                                                  {"sync", slot_written(0, 3), "write 0004 0007",
                                                   "skip 2000 2003", "refuse address 1FF0"}}),
                         case_name());

}  // namespace
