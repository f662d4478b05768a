// The HEX reader on small files: the rows it stores, what it refuses, with which message on which
// stream, and that it closes the file on every path; the damaged records of
// tests/support/damaged_files.h, each refused with its line.
#include "image/hex_reader.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/damaged_files.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string COLON_MESSAGE = "Bad HEX file format, line didn't start with ':'\n";
const std::string FORMAT_MESSAGE = "Bad HEX file format.\n\n";
const std::string TOO_MANY_MESSAGE = "Too many words in HEX file\n";
// The messages about the file as a whole name it; FILE stands for its path.
const std::string EMPTY_MESSAGE = "Bad HEX file: FILE is empty\n";
const std::string NO_END_MESSAGE = "Bad HEX file: FILE ends without an end-of-file record\n";
const std::string CHANGED_MESSAGE = "Can't read hex file: FILE changed while it was read\n";
const std::string LINE_1_TOO_LONG = "Bad HEX file: line 1: longer than 521 characters\n";
const std::string INHX32_HINT =
    "Add --inhx32 to read a file with extended or start address records (INHX32)\n";
const std::string END = ":00000001FF\n";

// A word count that the reader must replace once the file is open.
enum { STALE_COUNT = 99 };

using damaged::repeat;
using damaged::rows_of_one;

// Rows 0 to word_count - 1 as "address:word" items, e.g. "0008:1283".
std::string image_rows() {
    std::string out;
    for (unsigned i = 0; i < word_count && i < MAX_WORDS; i++) {
        char item[16];
        snprintf(item, sizeof item, "%s%04X:%02X%02X", i == 0 ? "" : " ",
                 word_image[i].word_address, word_image[i].high, word_image[i].low);
        out += item;
    }
    return out;
}

int open_descriptors() {
    int n = 0;
    for (auto it = fs::directory_iterator("/dev/fd"); it != fs::directory_iterator(); ++it)
        n++;
    return n;
}

// text with every occurrence of path replaced by FILE.
std::string with_file(std::string text, const std::string& path) {
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.replace(at, path.size(), "FILE");
    return text;
}

struct reading {
    int result = -1;
    std::string out;
    std::string err;
};

// A reading of a file in a scratch folder, with its console output.
class HexReaderReading {
  protected:
    reading read_path(const std::string& path, hex_records records = HEX_RECORDS_PLAIN) {
        reading r;
        int before = 0;
        int after = 0;
        captured_output o = capture([&] {
            before = open_descriptors();
            r.result = read_hex_file(path.c_str(), records);
            after = open_descriptors();
        });
        EXPECT_EQ(after, before) << "the HEX file was left open";
        r.out = with_file(o.out, path);
        r.err = with_file(o.err, path);
        return r;
    }

    reading read(const std::string& text, hex_records records = HEX_RECORDS_PLAIN) {
        std::string path = dir_.write("image.hex", text);
        word_count = STALE_COUNT;
        return read_path(path, records);
    }

    scratch_folder dir_{"image"};
};

class HexReaderTest : public testing::Test, protected HexReaderReading {
  protected:
    void SetUp() override { reset_program_state(); }
};

// Line parts that some cases share.
const std::string WORKED = ":10001000831205280000FF3F0130A0103F000D0AA9\n";
const std::string WORKED_ROWS =
    "0008:1283 0009:2805 000A:0000 000B:3FFF 000C:3001 000D:10A0 000E:003F 000F:0A0D";
using damaged::TWO_WORDS;
using damaged::TWO_WORDS_ROWS;
// 254 data bytes in 519 characters, and two more: 521 characters, the longest valid record.
const std::string LONGEST_LINE = damaged::LONGEST_EVEN + "00";

TEST_F(HexReaderTest, AcceptsAndStoresEveryDataWordInFileOrder) {
    const struct {
        const char* name;
        std::string text;
        std::string rows;
    } cases[] = {
        {"16 bytes at 0x0010, low byte first", WORKED + END, WORKED_ROWS},
        {"lower-case digits", ":10001000831205280000ff3f0130a0103f000d0aa9\n" + END, WORKED_ROWS},
        {"mixed-case digits", ":10001000831205280000Ff3F0130A0103f000D0aA9\n" + END, WORKED_ROWS},
        {"count 0 stores nothing", ":0000000000\n" + END, ""},
        {"repeated and descending addresses keep file order",
         ":020020000100DD\n:020000000200FC\n:020000000300FB\n" + END,
         "0010:0001 0000:0002 0000:0003"},
        {"addresses beyond program memory",
         ":02400E00F23F7F\n:0442000001000200B7\n:02FFFE00000001\n" + END,
         "2007:3FF2 2100:0001 2101:0002 7FFF:0000"},
        {"characters after the checksum ignored", ":04000000831205283A ; main\n" + END,
         TWO_WORDS_ROWS},
        {"CR LF line ends", ":04000000831205283A\r\n:00000001FF\r\n", TWO_WORDS_ROWS},
        {"CR inside a record", ":0400\r0000831\r205283A\n" + END, TWO_WORDS_ROWS},
        {"only an end-of-file record", END, ""},
        {"end-of-file record known by its type alone", TWO_WORDS + ":FFFFFF01\n", TWO_WORDS_ROWS},
        {"end-of-file record on a last line without line feed", TWO_WORDS + ":00000001FF",
         TWO_WORDS_ROWS},
        {"everything after the end-of-file record ignored",
         TWO_WORDS + END + "no colon\n\n:020000040000FA\n:02000000FFFF00\n", TWO_WORDS_ROWS},
        {"254 data bytes read whole", damaged::LONGEST_EVEN + "\n" + END, rows_of_one(127)},
        {"521 characters and a line feed read whole", LONGEST_LINE + "\n" + END, rows_of_one(127)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reading r = read(c.text);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(image_rows(), c.rows);
    }
}

TEST_F(HexReaderTest, RefusesWithItsMessageOnItsStream) {
    const struct {
        const char* name;
        std::string text;
        std::string out;
        std::string err;
        std::string rows;  // what was stored before the reading stopped
    } cases[] = {
        {"empty file", "", "", EMPTY_MESSAGE, ""},
        {"only carriage returns", "\r\r", "", EMPTY_MESSAGE, ""},
        {"no end-of-file record", WORKED, "", NO_END_MESSAGE, WORKED_ROWS},
        {"Ctrl-Z before the end-of-file record", TWO_WORDS + "\x1A" + END, "", NO_END_MESSAGE,
         TWO_WORDS_ROWS},
        // Without line feeds the records run together into one line: the first record is read
        // and the end-of-file record never starts a line.
        {"lone CR line ends", ":02000000831269\r:00000001FF\r", "", NO_END_MESSAGE, "0000:1283"},
        {"lone CR line ends, long file", repeat(":02000000831269\r", 40) + END, "", LINE_1_TOO_LONG,
         ""},
        {"blank line", TWO_WORDS + "\n" + END, "", COLON_MESSAGE, TWO_WORDS_ROWS},
        {"line starting with a space", " " + END, "", COLON_MESSAGE, ""},
        {"line without colon", "00000001FF\n", "", COLON_MESSAGE, ""},
        // A line longer than the longest record is refused before anything of it is used.
        {"522 characters, then the line feed", LONGEST_LINE + "0\n" + END, "", LINE_1_TOO_LONG, ""},
        {"522 characters at the end of the file", LONGEST_LINE + "0", "", LINE_1_TOO_LONG, ""},
        {"a colon after 522 characters", LONGEST_LINE + "0" + END, "", LINE_1_TOO_LONG, ""},
        {"long line after sound records", TWO_WORDS + LONGEST_LINE + "0X\n" + END, "",
         "Bad HEX file: line 2: longer than 521 characters\n", TWO_WORDS_ROWS},
        // The address records of 32-bit HEX files, each followed by the word that reads them.
        {"type 02", ":020000021000EC\n" + END, "",
         "Can't handle 2 record type in HEX file\n" + INHX32_HINT, ""},
        {"type 03", ":0400000300003800C1\n" + END, "",
         "Can't handle 3 record type in HEX file\n" + INHX32_HINT, ""},
        {"type 04 after data", TWO_WORDS + ":020000040000FA\n" + END, "",
         "Can't handle 4 record type in HEX file\n" + INHX32_HINT, TWO_WORDS_ROWS},
        {"type 05", ":04000005000000CD2A\n" + END, "",
         "Can't handle 5 record type in HEX file\n" + INHX32_HINT, ""},
        {"type 06 gets no hint", ":00000006FA\n" + END, "",
         "Can't handle 6 record type in HEX file\n", ""},
        {"type 10 shown in hexadecimal", ":00000010F0\n", "",
         "Can't handle 10 record type in HEX file\n", ""},
        {"type FF in upper case", ":000000FF01\n", "", "Can't handle FF record type in HEX file\n",
         ""},
        {"type G0", ":000000G0\n", "", "Can't handle 170 record type in HEX file\n", ""},
        {"type 0x101 is not the end-of-file type", ":000000@1\n", "",
         "Can't handle 101 record type in HEX file\n", ""},
        {"high byte 0x40", ":0200000083403B\n" + END, FORMAT_MESSAGE, "", ""},
        {"high byte 0xFF after a good word", ":040000008312FFFF69\n" + END, FORMAT_MESSAGE, "",
         "0000:1283"},
        {"line too short for its type", ":0000000\n" + END, FORMAT_MESSAGE, "", ""},
        {"colon alone", ":\n" + END, FORMAT_MESSAGE, "", ""},
        // Data that runs past the end of its line is refused as a whole record, before the
        // checksum is looked for. A reader that took the line feed as a digit would see the
        // word 0x0A83.
        {"last digit of a word on the line feed", ":02000000833\n" + END, FORMAT_MESSAGE, "", ""},
        {"byte count larger than the data", ":04000000831205\n" + END, FORMAT_MESSAGE, "", ""},
        {"byte count one more than the data and checksum", ":06000000831205283A\n" + END,
         FORMAT_MESSAGE, "", ""},
        // The second line's missing word would find "00" at positions 15 and 16, left there by
        // the first line.
        {"leftovers of a longer line", ":0400000000000000FC\n:040008008312\n" + END, FORMAT_MESSAGE,
         "", "0000:0000 0001:0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reading r = read(c.text);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(image_rows(), c.rows);
    }
}

// A file of words 0 to count - 1 at consecutive addresses, 30 to a record; word i is i & 0x3FFF.
std::string file_of_words(int count) {
    std::string text;
    for (int first = 0; first < count; first += 30) {
        int n = count - first < 30 ? count - first : 30;
        char field[16];
        snprintf(field, sizeof field, ":%02X%04X00", 2 * n, 2 * first);
        text += field;
        unsigned sum = 2 * n + (2 * first >> 8) + (2 * first & 0xFF);
        for (int i = first; i < first + n; i++) {
            snprintf(field, sizeof field, "%02X%02X", i & 0xFF, (i >> 8) & 0x3F);
            text += field;
            sum += (i & 0xFF) + ((i >> 8) & 0x3F);
        }
        snprintf(field, sizeof field, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += field;
    }
    return text + END;
}

TEST_F(HexReaderTest, HoldsAtMostMaxWords) {
    const struct {
        int words;
        int result;
        std::string err;
    } cases[] = {
        {MAX_WORDS, 1, ""},
        {MAX_WORDS + 1, 0, TOO_MANY_MESSAGE},
        {MAX_WORDS + 40, 0, TOO_MANY_MESSAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        reading r = read(file_of_words(c.words));
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        ASSERT_EQ(word_count, MAX_WORDS);
        EXPECT_EQ(word_image[0].word_address, 0);
        EXPECT_EQ(word_image[0].low, 0);
        EXPECT_EQ(word_image[MAX_WORDS - 1].word_address, MAX_WORDS - 1);
        EXPECT_EQ(word_image[MAX_WORDS - 1].high, 0x1F);
        EXPECT_EQ(word_image[MAX_WORDS - 1].low, 0xFF);
    }
}

// A damaged data record: refused with its line on standard error, nothing of it stored, the file
// closed.
class DamagedRecordTest : public testing::TestWithParam<damaged::damaged_file>,
                          protected HexReaderReading {
  protected:
    void SetUp() override { reset_program_state(); }
};

TEST_P(DamagedRecordTest, IsRefusedWithItsLine) {
    reading r = read(GetParam().text);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().message);
    EXPECT_EQ(image_rows(), GetParam().rows_before);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedRecordTest, testing::ValuesIn(damaged::damaged_files()),
                         case_name());

// With HEX_RECORDS_INHX32: the extended address records of 0 and the start address records
// that assemblers, compilers and srec_cat write are sound and passed over; the words land as
// they would without them.
TEST_F(HexReaderTest, Inhx32PassesOverAddressRecordsBelowTheChipsLimit) {
    const struct {
        const char* name;
        std::string text;
        std::string rows;
    } cases[] = {
        {"extended linear address 0 first", ":020000040000FA\n" + WORKED + END, WORKED_ROWS},
        {"extended linear address 0 in lower case", ":020000040000fa\n" + WORKED + END,
         WORKED_ROWS},
        {"extended linear address 0 between data", TWO_WORDS + ":020000040000FA\n" + WORKED + END,
         TWO_WORDS_ROWS + " " + WORKED_ROWS},
        {"extended segment address 0", ":020000020000FC\n" + TWO_WORDS + END, TWO_WORDS_ROWS},
        {"start segment address", ":0400000300003800C1\n" + TWO_WORDS + END, TWO_WORDS_ROWS},
        {"start linear address before the end", TWO_WORDS + ":04000005000000CD2A\n" + END,
         TWO_WORDS_ROWS},
        {"no address records at all", WORKED + END, WORKED_ROWS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reading r = read(c.text, HEX_RECORDS_INHX32);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(image_rows(), c.rows);
    }
}

// An extended address other than 0 puts what follows at byte 0x10000 or above, where no
// PIC16F87x has memory; address records are checked as data records are; other types are still
// refused, without the hint.
TEST_F(HexReaderTest, Inhx32RefusesAddressesBeyondTheChipAndDamagedRecords) {
    const std::string bad = "Bad HEX file: line ";
    const struct {
        const char* name;
        std::string text;
        std::string out;
        std::string err;
        std::string rows;
    } cases[] = {
        {"extended linear address 1 after data", TWO_WORDS + ":020000040001F9\n" + END, "",
         bad + "2: extended linear address 0001 puts the data beyond the chip's memory\n",
         TWO_WORDS_ROWS},
        {"extended segment address 1000", ":020000021000EC\n" + TWO_WORDS + END, "",
         bad + "1: extended segment address 1000 puts the data beyond the chip's memory\n", ""},
        {"extended address of four bytes", ":0400000400000000F8\n" + END, "",
         bad + "1: extended address record with byte count 04, not 02\n", ""},
        {"extended address with a wrong checksum", ":020000040000FB\n" + END, "",
         bad + "1: checksum is FB, the record sums to FA\n", ""},
        {"start address with a wrong checksum", ":04000005000000CD2B\n" + END, "",
         bad + "1: checksum is 2B, the record sums to 2A\n", ""},
        {"letter in an extended address", ":02000004000GFA\n" + END, "",
         bad + "1: not a hex digit in the data, column 13\n", ""},
        {"extended address cut short", ":0200000400\n" + END, FORMAT_MESSAGE, "", ""},
        {"type 06", ":00000006FA\n" + END, "", "Can't handle 6 record type in HEX file\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reading r = read(c.text, HEX_RECORDS_INHX32);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(image_rows(), c.rows);
    }
}

TEST_F(HexReaderTest, DirectoryIsRefusedAndLeavesTheImageAlone) {
    std::string path = dir_.file("folder.hex");
    ASSERT_TRUE(fs::create_directory(path));
    word_count = STALE_COUNT;
    reading r = read_path(path);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Can't open hex file: FILE is a directory\n");
    EXPECT_EQ(word_count, STALE_COUNT);
}

// The file is rewritten right after the reader's first look at it, before it is opened, as a
// build or an editor writing it at that moment would: the reading is refused, whatever it read.
// The file's time is set back first, so that the rewrite shows in it however fine or coarse the
// file system's clock is.
TEST_F(HexReaderTest, FileRewrittenWhileReadIsRefused) {
    const struct {
        const char* name;
        std::string rewritten;
    } cases[] = {
        {"to another size", WORKED + END},
        {"to the same size", ":040000008412052839\n" + END},
        {"to the same text", TWO_WORDS + END},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        const std::string path = dir_.write("image.hex", TWO_WORDS + END);
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(24));
        machine_double::machine().on_file_look = [&](const std::string& looked_at) {
            machine_double::machine().on_file_look = nullptr;
            std::ofstream(looked_at, std::ios::binary) << c.rewritten;
        };
        reading r = read_path(path);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, CHANGED_MESSAGE);
        EXPECT_EQ(machine_double::machine().files_looked_at,
                  std::vector<std::string>({path, path}));
    }
}

TEST_F(HexReaderTest, FileThatCannotBeOpenedLeavesTheImageAlone) {
    std::string path = dir_.file("no such directory/prog.HEX");
    word_count = STALE_COUNT;
    reading r = read_path(path);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Can't open hex file: FILE\n");
    EXPECT_EQ(word_count, STALE_COUNT);
}

}  // namespace
