// The PIC16F877 memory map at its boundaries, the ID locations' among them, and what each part
// keeps of a written word.
#include "simulators/bootloader/memory.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

using namespace target;

namespace {

struct write_case {
    std::uint32_t address;
    std::uint16_t sent;
    memory_region region;
    std::uint16_t kept;
};

std::string name_of(const write_case& c) {
    return "Word" + hex_part(c.address);
}

void PrintTo(const write_case& c, std::ostream* os) {
    *os << name_of(c);
}

class MemoryWrite : public testing::TestWithParam<write_case> {};

TEST_P(MemoryWrite, KeepsWhatThatPartOfTheChipHolds) {
    const write_case& c = GetParam();
    EXPECT_EQ(region_of(c.address), c.region);
    memory_contents memory;
    memory.write(c.address, c.sent);
    EXPECT_EQ(memory.cells().at(c.address).value, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, MemoryWrite,
                         testing::Values(write_case{0x0000, 0x3FFF, memory_region::program, 0x3FFF},
                                         write_case{0x1FFF, 0x2800, memory_region::program, 0x2800},
                                         write_case{0x0010, 0xFFFF, memory_region::program, 0x3FFF},
                                         write_case{0x2000, 0x1234, memory_region::id, 0x1234},
                                         write_case{0x2003, 0xFFFF, memory_region::id, 0x3FFF},
                                         write_case{0x2004, 0xFFFF, memory_region::aside, 0xFFFF},
                                         write_case{0x2006, 0x0001, memory_region::aside, 0x0001},
                                         write_case{0x2007, 0x3F72, memory_region::config, 0x3F72},
                                         write_case{0x2008, 0x0002, memory_region::aside, 0x0002},
                                         write_case{0x20FF, 0x0003, memory_region::aside, 0x0003},
                                         write_case{0x2100, 0x00AB, memory_region::eeprom, 0x00AB},
                                         write_case{0x21FF, 0x3FCD, memory_region::eeprom, 0x00CD},
                                         write_case{0x2200, 0xFFFF, memory_region::aside, 0xFFFF}),
                         named_by_function());

TEST(Memory, CountsRewritesAndKeepsTheLastValue) {
    memory_contents memory;
    memory.write(5, 0x0001);
    memory.write(5, 0x0002);
    memory.write(6, 0x0003);
    EXPECT_EQ(memory.cells().at(5).value, 0x0002);
    EXPECT_EQ(memory.cells().at(5).writes, 2u);
    EXPECT_EQ(memory.cells().at(6).writes, 1u);
}

}  // namespace
