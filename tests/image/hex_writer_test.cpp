// The HEX writer: the records it cuts, and that the reader takes its files back word for word.
#include "image/hex_writer.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "tests/support/scratch_folder.h"

namespace {

// Checks the text that the HEX writer puts in a file, and what read_hex_file stores from such a
// file. The writer is handed its file once, in hex_write_begin, and the later calls name none, so
// begin, words and end must run in that order. written() closes the file before it reads it back,
// so the text is complete and the same path can then go to the reader.
struct word {
    uint16_t address;
    uint16_t value;
};

std::string written(const std::vector<word>& words, const std::string& path) {
    FILE* f = fopen(path.c_str(), "w");
    hex_write_begin(f);
    for (const word& w : words)
        hex_write_word(w.address, static_cast<uint8_t>(w.value >> 8),
                       static_cast<uint8_t>(w.value));
    EXPECT_EQ(hex_write_end(), 1);
    fclose(f);
    std::string text;
    f = fopen(path.c_str(), "r");
    for (int c; (c = fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    fclose(f);
    return text;
}

TEST(HexWriterTest, CutsRecordsAtGapsAndSixteenByteBoundaries) {
    scratch_folder folder;
    // Record addresses count bytes, two to a word, so word 0x0005 goes out at 000A. The gap after
    // word 0 ends the first record; word 0x0008 follows on from 0x0007 but sits at byte 0x0010, a
    // 16-byte boundary, and starts a new one. Data is low byte first: 0x2805 is 05 28, and 02 + 05
    // + 28 = 2F gives the checksum D1.
    const std::string text = written({{0x0000, 0x2805},
                                      {0x0005, 0x0008},
                                      {0x0006, 0x3FFF},
                                      {0x0007, 0x0000},
                                      {0x0008, 0x1234},
                                      {0x2100, 0x0042}},
                                     folder.file("out.hex"));
    EXPECT_EQ(text,
              ":020000000528D1\n"
              ":06000A000800FF3F0000AA\n"
              ":020010003412A8\n"
              ":0242000042007A\n"
              ":00000001FF\n");
}

TEST(HexWriterTest, TheReaderTakesTheFileBackWordForWord) {
    scratch_folder folder;
    std::vector<word> words;
    for (uint16_t a = 0x0003; a < 0x0040; a++)
        words.push_back({a, static_cast<uint16_t>((a * 0x0123) & 0x3FFF)});
    for (uint16_t a = 0x1CF0; a < 0x1D00; a++)
        words.push_back({a, 0x0000});
    // Steps of 3 leave a gap after each word, so no two of these can share a record.
    for (uint16_t a = 0x2100; a < 0x2200; a += 3)
        words.push_back({a, static_cast<uint16_t>(a & 0xFF)});
    const std::string path = folder.file("round.hex");
    written(words, path);
    word_count = 0;
    ASSERT_EQ(read_hex_file(path.c_str()), 1);
    // A wrong count stops the test here, before the loop indexes word_image by the size of words.
    ASSERT_EQ(word_count, words.size());
    for (size_t i = 0; i < words.size(); i++) {
        EXPECT_EQ(word_image[i].word_address, words[i].address);
        EXPECT_EQ(word_image[i].high << 8 | word_image[i].low, words[i].value);
    }
}

TEST(HexWriterTest, AnEmptyReadIsAFileOfTheEndRecordAlone) {
    scratch_folder folder;
    EXPECT_EQ(written({}, folder.file("blank.hex")), ":00000001FF\n");
}

}  // namespace
