// The bootloader firmware's memory map: where each address goes at the boundaries of its parts,
// and whole frames under it, refused as a whole or stored with the reset words in their slot.
#include "simulators/target/firmware_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "frames.h"
#include "simulators/target/bootloader.h"
#include "simulators/target/codes.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

struct PlaceCase {
    std::uint32_t address;
    Placement placement;
    std::uint32_t to;  // where a stored word goes
};

std::string name_of(const PlaceCase& c) {
    return "Word" + hex_part(c.address);
}

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << name_of(c);
}

class FirmwareMapPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(FirmwareMapPlace, PlacesTheWordAsTheFirmwareDoes) {
    const PlaceCase& c = GetParam();
    const Destination d = destination(MemoryMap::firmware, c.address);
    EXPECT_EQ(d.placement, c.placement);
    EXPECT_EQ(d.address, c.to);
    const Destination whole = destination(MemoryMap::whole_chip, c.address);
    EXPECT_EQ(whole.placement, Placement::stored);
    EXPECT_EQ(whole.address, c.address);
}

constexpr Placement kStored = Placement::stored;
constexpr Placement kSkipped = Placement::skipped;
constexpr Placement kRefused = Placement::refused;

INSTANTIATE_TEST_SUITE_P(
    Boundaries, FirmwareMapPlace,
    testing::Values(PlaceCase{0x0000, kStored, 0x1F01}, PlaceCase{0x0003, kStored, 0x1F04},
                    PlaceCase{0x0004, kStored, 0x0004}, PlaceCase{0x1EFF, kStored, 0x1EFF},
                    PlaceCase{0x1F00, kRefused, 0x1F00}, PlaceCase{0x1F01, kRefused, 0x1F01},
                    PlaceCase{0x1FFF, kRefused, 0x1FFF}, PlaceCase{0x2000, kSkipped, 0x2000},
                    PlaceCase{0x2003, kSkipped, 0x2003}, PlaceCase{0x2004, kRefused, 0x2004},
                    PlaceCase{0x2006, kRefused, 0x2006}, PlaceCase{0x2007, kSkipped, 0x2007},
                    PlaceCase{0x2008, kRefused, 0x2008}, PlaceCase{0x20FF, kRefused, 0x20FF},
                    PlaceCase{0x2100, kStored, 0x2100}, PlaceCase{0x21FF, kStored, 0x21FF},
                    PlaceCase{0x2200, kRefused, 0x2200}, PlaceCase{0xFFFF, kRefused, 0xFFFF}),
    named_by_function());

// Feeds a sync and then bytes; the bytes the chip answered after its sync answer.
Bytes answers(Bootloader& chip, const Bytes& bytes) {
    Bytes out;
    bool synced = false;
    for (std::uint8_t b : Bytes{kSync} + bytes) {
        for (const Reply& r : chip.feed(b, Instant{0}).replies) {
            if (synced)
                out.push_back(r.byte);
            synced = true;
        }
    }
    return out;
}

std::map<std::uint32_t, std::uint16_t> held(const Bootloader& chip) {
    std::map<std::uint32_t, std::uint16_t> values;
    for (const auto& [address, cell] : chip.memory().cells())
        values[address] = cell.value;
    return values;
}

struct FrameCase {
    const char* name;
    std::uint16_t first;
    std::vector<std::uint16_t> words;
    Bytes replies;
    std::map<std::uint32_t, std::uint16_t> held;  // besides the good frame after it
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareMapFrames : public testing::TestWithParam<FrameCase> {};

// Each frame is followed by a good one, which must be taken whatever became of the first.
TEST_P(FirmwareMapFrames, TakesOrRefusesTheWholeFrame) {
    const FrameCase& c = GetParam();
    Bootloader chip{Faults{}, MemoryMap::firmware};
    const Bytes after = block_frame(0x0800, {0x0ABC});
    EXPECT_EQ(answers(chip, block_frame(c.first, c.words) + after),
              (c.replies + Bytes{kDataOk, kDone}));
    std::map<std::uint32_t, std::uint16_t> want = c.held;
    want[0x0800] = 0x0ABC;
    EXPECT_EQ(held(chip), want);
}

const Bytes kTaken = {kDataOk, kDone};
const Bytes kAddressRefused = {kRefuseAddress};

INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareMapFrames,
    testing::Values(
        FrameCase{"ResetWordsIntoTheSlot",
                  0x0000,
                  {0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006},
                  kTaken,
                  {{0x1F01, 0x3001},
                   {0x1F02, 0x3002},
                   {0x1F03, 0x3003},
                   {0x1F04, 0x3004},
                   {0x0004, 0x3005},
                   {0x0005, 0x3006}}},
        FrameCase{"LastWordsBelowTheRegion",
                  0x1EFE,
                  {0x2801, 0xFFFF},
                  kTaken,
                  {{0x1EFE, 0x2801}, {0x1EFF, 0x3FFF}}},
        FrameCase{"LastWordInTheRegion", 0x1EFE, {0x2801, 0x2802, 0x2803}, kAddressRefused, {}},
        FrameCase{"IntoTheSlot", 0x1F01, {0x2801}, kAddressRefused, {}},
        FrameCase{"IdWordsAndAHole", 0x2002, {0x0001, 0x0002, 0x0003}, kAddressRefused, {}},
        FrameCase{"IdAndConfigurationWords", 0x2000, {0x0001, 0x0002, 0x0003, 0x0004}, kTaken, {}},
        FrameCase{"ConfigurationWord", 0x2007, {0x3F72}, kTaken, {}},
        FrameCase{"ConfigurationWordAndAHole", 0x2007, {0x3F72, 0x0001}, kAddressRefused, {}},
        FrameCase{"EepromKeepsTheLowByte",
                  0x21FE,
                  {0x3FAB, 0x00CD},
                  kTaken,
                  {{0x21FE, 0x00AB}, {0x21FF, 0x00CD}}},
        FrameCase{"PastTheEeprom", 0x21FF, {0x0001, 0x0002}, kAddressRefused, {}}),
    case_name());

TEST(FirmwareMapLog, NamesWhereTheWordsWentAndWhatWasNotWritten) {
    Bootloader chip{Faults{}, MemoryMap::firmware};
    std::vector<std::string> events;
    const Bytes bytes = Bytes{kSync} + block_frame(0x0002, {1, 2, 3, 4}) +
                        block_frame(0x2000, {1, 2, 3, 4}) + block_frame(0x1FF0, {1});
    for (std::uint8_t b : bytes) {
        for (const std::string& e : chip.feed(b, Instant{0}).events) {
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
