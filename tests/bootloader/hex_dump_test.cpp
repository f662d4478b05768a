// The Intel HEX dump: laid out as an assembler lays it out, and read back by the tests' strict
// reader, which checks every record's checksum.
#include "simulators/bootloader/hex_dump.h"

#include <gtest/gtest.h>

#include "tests/support/hex_file.h"

using namespace target;

namespace {

// Words by word address, from the text of an 8-bit merged HEX file read by the strict reader;
// fails the test on a data record longer than 16 bytes or one that crosses a 16-byte boundary.
word_map read_hex(const std::string& text) {
    for (const hex_record& r : hex_records(text)) {
        if (r.type != 0)
            continue;
        EXPECT_LE(r.data.size(), 16u) << r.line;
        EXPECT_EQ(r.offset / 16, (r.offset + r.data.size() - 1) / 16)
            << "crosses a bound: " << r.line;
    }
    return hex_words(text);
}

TEST(HexDump, EmptyMemoryIsTheEndRecordAlone) {
    EXPECT_EQ(hex_dump(memory_contents{}), ":00000001FF\n");
}

TEST(HexDump, LaysRecordsOutAsTheAssemblerDoes) {
    // What gpasm -a inhx8m makes of nine nops at 0x0003, a goto 0 after them, __config 0x3F72
    // and "de 1,2,3,4" at 0x2100.
    memory_contents memory;
    for (std::uint32_t a = 0x0003; a < 0x000C; ++a)
        memory.write(a, 0x0000);
    memory.write(0x000C, 0x2800);
    memory.write(0x2007, 0x3F72);
    for (std::uint32_t i = 0; i < 4; ++i)
        memory.write(0x2100 + i, static_cast<std::uint16_t>(i + 1));
    EXPECT_EQ(hex_dump(memory),
              ":0A00060000000000000000000000F0\n"
              ":0A00100000000000000000000028BE\n"
              ":02400E00723FFF\n"
              ":084200000100020003000400AC\n"
              ":00000001FF\n");
}

TEST(HexDump, ReadsBackAsTheWordsThatWereWritten) {
    memory_contents memory;
    word_map expected;
    auto put = [&](std::uint32_t address, std::uint16_t word, std::uint16_t kept) {
        memory.write(address, word);
        expected[address] = kept;
    };
    for (std::uint32_t a = 0x0005; a < 0x0025; ++a)  // an odd start, runs across two bounds
        put(a, static_cast<std::uint16_t>(0x3F00 | a), static_cast<std::uint16_t>(0x3F00 | a));
    put(0x0040, 0x0001, 0x0001);  // alone after a gap
    put(0x1FFF, 0x3FFF, 0x3FFF);
    put(0x2000, 0x0001, 0x0001);  // the ID locations, as __idlocs puts them, 14 bits kept
    put(0x2003, 0xFFFF, 0x3FFF);
    put(0x2007, 0x3F72, 0x3F72);
    put(0x2100, 0x3F5A, 0x005A);  // EEPROM keeps the low byte
    put(0x8001, 0x1234, 0x1234);  // aside, past a 64 KiB byte address
    put(0x8002, 0x0056, 0x0056);
    EXPECT_EQ(read_hex(hex_dump(memory)), expected);
}

}  // namespace
