// The HEX files with a damaged data record that the reader must refuse, one fault a file, each
// with the one line that the refusal prints on standard error. The reader's unit tests, the
// differential against srec_cat and the end-to-end runs all take their cases from this list.
#ifndef HEXPUSH_TESTS_SUPPORT_DAMAGED_FILES_H
#define HEXPUSH_TESTS_SUPPORT_DAMAGED_FILES_H

#include <stdio.h>

#include <ostream>
#include <string>
#include <vector>

namespace damaged {

inline std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

const std::string END = ":00000001FF\n";
// A sound record: the words 0x1283 and 0x2805 at word addresses 0 and 1.
const std::string TWO_WORDS = ":04000000831205283A\n";
const std::string TWO_WORDS_ROWS = "0000:1283 0001:2805";
// The longest record with an even byte count, 254 bytes in 519 characters: 127 words of 0x0001
// from word 0.
const std::string LONGEST_EVEN = ":FE000000" + repeat("0100", 127) + "83";

// word_count rows of the word 0x0001 from word address 0, as "address:word" items.
inline std::string rows_of_one(int count) {
    std::string out;
    for (int i = 0; i < count; i++) {
        char item[16];
        snprintf(item, sizeof item, "%s%04X:0001", i == 0 ? "" : " ", i);
        out += item;
    }
    return out;
}

struct damaged_file {
    const char* name;
    std::string text;
    std::string message;      // on standard error, the only output of the reader
    std::string rows_before;  // the rows of the sound records before the damaged one
    bool srec_cat_refuses;    // srec_cat refuses it too, naming the same line
};

inline void PrintTo(const damaged_file& f, std::ostream* os) {
    *os << f.name;
}

inline std::vector<damaged_file> damaged_files() {
    const std::string bad = "Bad HEX file: ";
    return {
        {"WrongChecksum", ":04000000831205283B\n" + END,
         bad + "line 1: checksum is 3B, the record sums to 3A\n", "", true},
        {"WrongChecksumInLowerCase", ":04000000831205283b\n" + END,
         bad + "line 1: checksum is 3B, the record sums to 3A\n", "", true},
        {"WrongChecksumOfAnEmptyRecord", ":0000000001\n" + END,
         bad + "line 1: checksum is 01, the record sums to 00\n", "", true},
        // Lines are counted as the file has them, whatever they end in.
        {"WrongChecksumOnTheThirdLineOfCrLfLines",
         ":04000000831205283A\r\n:020004000100F9\r\n:02000600020000\r\n" + END,
         bad + "line 3: checksum is 00, the record sums to F6\n", TWO_WORDS_ROWS + " 0002:0001",
         true},
        {"ChecksumMissing", ":0400000083120528\n" + END, bad + "line 1: checksum missing\n", "",
         true},
        {"OneChecksumDigitOnly", ":04000000831205283\n" + END, bad + "line 1: checksum missing\n",
         "", true},
        {"ChecksumMissingOnTheLastLine", TWO_WORDS + ":0400000083120528",
         bad + "line 2: checksum missing\n", TWO_WORDS_ROWS, true},
        {"BlankInTheChecksum", ":0400000083120528 A\n" + END,
         bad + "line 1: not a hex digit in the checksum, column 18\n", "", true},
        // Taken by position, the blank would be the digit F0 and put 0x0301 on the chip.
        {"BlankInTheData", ":0200000001 30CD\n" + END,
         bad + "line 1: not a hex digit in the data, column 12\n", "", true},
        {"TwoBlanksForAByte", ":02000000  00FE\n" + END,
         bad + "line 1: not a hex digit in the data, column 10\n", "", true},
        {"LetterGInTheData", ":040000008312052G3A\n" + END,
         bad + "line 1: not a hex digit in the data, column 17\n", "", true},
        {"LetterGInTheByteCount", ":G4000000831205283A\n" + END,
         bad + "line 1: not a hex digit in the byte count, column 2\n", "", true},
        {"AtSignInTheByteCount", ":@0000000\n" + END,
         bad + "line 1: not a hex digit in the byte count, column 2\n", "", true},
        {"LetterXInTheLoadAddress", TWO_WORDS + ":0400x000831205283A\n" + END,
         bad + "line 2: not a hex digit in the load address, column 6\n", TWO_WORDS_ROWS, true},
        // The checksums of these are right: the rule alone refuses them.
        {"OddLoadAddress", ":040001008312052839\n" + END,
         bad + "line 1: load address 0001 is odd\n", "", false},
        {"OddLoadAddressAfterSoundRecords", TWO_WORDS + ":02001100831258\n" + END,
         bad + "line 2: load address 0011 is odd\n", TWO_WORDS_ROWS, false},
        {"OddByteCount", ":0300000083120563\n" + END, bad + "line 1: byte count 03 is odd\n", "",
         false},
        {"ByteCountOne", ":01000000837C\n" + END, bad + "line 1: byte count 01 is odd\n", "",
         false},
        // 255 data bytes, 521 characters: read whole, so the count is what refuses it.
        {"LongestRecordWithItsOddCount",
         TWO_WORDS + ":FF000000" + repeat("0100", 127) + "0181\n" + END,
         bad + "line 2: byte count FF is odd\n", TWO_WORDS_ROWS, false},
        // A line longer than the longest record is refused whole, before anything of it is
        // used: a record that starts at its column 523 would otherwise be read as a line of its
        // own, here the word 0x2F00 at 0 and then an end-of-file record that hides the rest.
        {"RecordHiddenInALongLine", LONGEST_EVEN + "000" + ":02000000002FCF\n" + END,
         bad + "line 1: longer than 521 characters\n", "", true},
        {"EndRecordHiddenInALongLine", TWO_WORDS + LONGEST_EVEN + "000" + END + TWO_WORDS + END,
         bad + "line 2: longer than 521 characters\n", TWO_WORDS_ROWS, true},
    };
}

}  // namespace damaged

#endif
