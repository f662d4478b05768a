// The PIC16F877 memory map at its boundaries, the ID locations' among them, and what each part
// keeps of a written word.
#include "simulators/target/memory.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

using namespace target;

namespace {

struct WriteCase {
    std::uint32_t address;
    std::uint16_t sent;
    Region region;
    std::uint16_t kept;
};

std::string name_of(const WriteCase& c) {
    return "Word" + hex_part(c.address);
}

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << name_of(c);
}

class MemoryWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(MemoryWrite, KeepsWhatThatPartOfTheChipHolds) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(region_of(c.address), c.region);
    Memory memory;
    memory.write(c.address, c.sent);
    EXPECT_EQ(memory.cells().at(c.address).value, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, MemoryWrite,
                         testing::Values(WriteCase{0x0000, 0x3FFF, Region::program, 0x3FFF},
                                         WriteCase{0x1FFF, 0x2800, Region::program, 0x2800},
                                         WriteCase{0x0010, 0xFFFF, Region::program, 0x3FFF},
                                         WriteCase{0x2000, 0x1234, Region::id, 0x1234},
                                         WriteCase{0x2003, 0xFFFF, Region::id, 0x3FFF},
                                         WriteCase{0x2004, 0xFFFF, Region::aside, 0xFFFF},
                                         WriteCase{0x2006, 0x0001, Region::aside, 0x0001},
                                         WriteCase{0x2007, 0x3F72, Region::config, 0x3F72},
                                         WriteCase{0x2008, 0x0002, Region::aside, 0x0002},
                                         WriteCase{0x20FF, 0x0003, Region::aside, 0x0003},
                                         WriteCase{0x2100, 0x00AB, Region::eeprom, 0x00AB},
                                         WriteCase{0x21FF, 0x3FCD, Region::eeprom, 0x00CD},
                                         WriteCase{0x2200, 0xFFFF, Region::aside, 0xFFFF}),
                         named_by_function());

TEST(Memory, CountsRewritesAndKeepsTheLastValue) {
    Memory memory;
    memory.write(5, 0x0001);
    memory.write(5, 0x0002);
    memory.write(6, 0x0003);
    EXPECT_EQ(memory.cells().at(5).value, 0x0002);
    EXPECT_EQ(memory.cells().at(5).writes, 2u);
    EXPECT_EQ(memory.cells().at(6).writes, 1u);
}

}  // namespace
