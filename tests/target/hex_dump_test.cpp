// The Intel HEX dump: laid out as an assembler lays it out, and read back by a small reader that
// checks every record's checksum.
#include "target/hex_dump.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace target;

namespace {

unsigned byte_at(const std::string& line, std::size_t i) {
    return static_cast<unsigned>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
}

// Words by word address, from the text of an 8-bit merged HEX file; fails the test on a record
// with a wrong checksum, one longer than 16 bytes or one that crosses a 16-byte boundary.
std::map<std::uint32_t, std::uint16_t> read_hex(const std::string& text) {
    std::map<std::uint32_t, std::uint8_t> bytes;
    std::uint32_t upper = 0;
    std::istringstream in(text);
    std::string line;
    bool ended = false;
    while (std::getline(in, line)) {
        EXPECT_FALSE(ended) << "record after the end: " << line;
        EXPECT_EQ(line[0], ':');
        const unsigned count = byte_at(line, 0);
        EXPECT_EQ(line.size(), 11 + 2 * count) << line;
        unsigned sum = 0;
        for (std::size_t i = 0; i < 5 + count; ++i)
            sum += byte_at(line, i);
        EXPECT_EQ(sum & 0xFF, 0u) << "checksum: " << line;
        const std::uint32_t offset = (byte_at(line, 1) << 8) | byte_at(line, 2);
        switch (byte_at(line, 3)) {
            case 0x00:
                EXPECT_LE(count, 16u) << line;
                EXPECT_EQ(offset / 16, (offset + count - 1) / 16) << "crosses a bound: " << line;
                for (unsigned i = 0; i < count; ++i)
                    bytes[(upper << 16) + offset + i] =
                        static_cast<std::uint8_t>(byte_at(line, 4 + i));
                break;
            case 0x01:
                ended = true;
                break;
            case 0x04:
                upper = (byte_at(line, 4) << 8) | byte_at(line, 5);
                break;
            default:
                ADD_FAILURE() << "record type: " << line;
        }
    }
    EXPECT_TRUE(ended);
    std::map<std::uint32_t, std::uint16_t> words;
    for (const auto& [address, byte] : bytes)
        words[address / 2] |= static_cast<std::uint16_t>(address % 2 == 0 ? byte : byte << 8);
    return words;
}

TEST(HexDump, EmptyMemoryIsTheEndRecordAlone) {
    EXPECT_EQ(hex_dump(Memory{}), ":00000001FF\n");
}

TEST(HexDump, LaysRecordsOutAsTheAssemblerDoes) {
    // What gpasm -a inhx8m makes of nine nops at 0x0003, a goto 0 after them, __config 0x3F72
    // and "de 1,2,3,4" at 0x2100.
    Memory memory;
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
    Memory memory;
    std::map<std::uint32_t, std::uint16_t> expected;
    auto put = [&](std::uint32_t address, std::uint16_t word, std::uint16_t kept) {
        memory.write(address, word);
        expected[address] = kept;
    };
    for (std::uint32_t a = 0x0005; a < 0x0025; ++a)  // an odd start, runs across two bounds
        put(a, static_cast<std::uint16_t>(0x3F00 | a), static_cast<std::uint16_t>(0x3F00 | a));
    put(0x0040, 0x0001, 0x0001);  // alone after a gap
    put(0x1FFF, 0x3FFF, 0x3FFF);
    put(0x2007, 0x3F72, 0x3F72);
    put(0x2100, 0x3F5A, 0x005A);  // EEPROM keeps the low byte
    put(0x8001, 0x1234, 0x1234);  // aside, past a 64 KiB byte address
    put(0x8002, 0x0056, 0x0056);
    EXPECT_EQ(read_hex(hex_dump(memory)), expected);
}

}  // namespace
