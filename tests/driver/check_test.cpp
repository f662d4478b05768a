// --check on the machine double: the report of what a HEX file holds, without any port; the
// configuration word decoded for both families; which parts a program fits, from the parts table
// and the firmware's memory map.
#include "driver/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/config_word.h"
#include "tests/support/capture.h"
#include "tests/support/damaged_files.h"
#include "tests/support/download_run.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/scratch_folder.h"

namespace {

using machine_double::machine;

TEST(ConfigurationWord, EachFamilysBitsInWords) {
    const struct {
        const char* name;
        uint16_t word;
        std::string lines;
    } cases[] = {
        {"shipped firmware's", 0x3F72,
         "  oscillator HS, watchdog timer off, power-up timer on, brown-out reset on\n"
         "  low-voltage programming off, data EEPROM protection off, in-circuit debugger off\n"
         "  16F87x:  code protection off, self-write allowed\n"
         "  16F87xA: code protection off, write protection off\n"},
        {"all bits set", 0x3FFF,
         "  oscillator RC, watchdog timer on, power-up timer off, brown-out reset on\n"
         "  low-voltage programming on, data EEPROM protection off, in-circuit debugger off\n"
         "  16F87x:  code protection off, self-write allowed\n"
         "  16F87xA: code protection off, write protection off\n"},
        {"all bits clear", 0x0000,
         "  oscillator LP, watchdog timer off, power-up timer on, brown-out reset off\n"
         "  low-voltage programming off, data EEPROM protection on, in-circuit debugger on\n"
         "  16F87x:  code protection all program memory, self-write off\n"
         "  16F87xA: code protection all program memory, write protection the bottom half\n"},
        {"XT, brown-out off", 0x3F39,
         "  oscillator XT, watchdog timer off, power-up timer off, brown-out reset off\n"
         "  low-voltage programming off, data EEPROM protection off, in-circuit debugger off\n"
         "  16F87x:  code protection off, self-write allowed\n"
         "  16F87xA: code protection off, write protection off\n"},
        // gpasm's _CP_UPPER_256 of the 16F877 (CP1:CP0 = 10 twice), and WRT1:WRT0 = 10 on an A
        // part: the same bits, other meanings.
        {"top 256 words protected", 0x2FEF & 0x3DFF,
         "  oscillator RC, watchdog timer on, power-up timer off, brown-out reset on\n"
         "  low-voltage programming on, data EEPROM protection off, in-circuit debugger off\n"
         "  16F87x:  code protection the top 256 words, self-write off\n"
         "  16F87xA: code protection off, write protection the bottom 256 words\n"},
        {"top half protected", 0x1FDF,
         "  oscillator RC, watchdog timer on, power-up timer off, brown-out reset on\n"
         "  low-voltage programming on, data EEPROM protection off, in-circuit debugger off\n"
         "  16F87x:  code protection the top half, self-write allowed\n"
         "  16F87xA: code protection all program memory, write protection off\n"},
        {"A part's first quarter", 0x3BFF & 0x37FF,
         "  oscillator RC, watchdog timer on, power-up timer off, brown-out reset on\n"
         "  low-voltage programming on, data EEPROM protection off, in-circuit debugger on\n"
         "  16F87x:  code protection off, self-write allowed\n"
         "  16F87xA: code protection off, write protection the bottom quarter\n"},
        {"the two pairs differ", 0x1F31,
         "  oscillator XT, watchdog timer off, power-up timer on, brown-out reset off\n"
         "  low-voltage programming off, data EEPROM protection off, in-circuit debugger off\n"
         "  16F87x:  code protection bits differ (13-12 01, 5-4 11), self-write allowed\n"
         "  16F87xA: code protection all program memory, write protection off\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        captured_output o = capture([&] { print_configuration_word(c.word); });
        EXPECT_EQ(o.out, c.lines);
        EXPECT_EQ(o.err, "");
    }
}

// A data record of the words (low byte first) at word_address.
std::string record(unsigned word_address, const std::vector<uint16_t>& words) {
    std::vector<unsigned> bytes = {static_cast<unsigned>(words.size() * 2),
                                   (word_address * 2) >> 8 & 0xFF, (word_address * 2) & 0xFF, 0};
    for (uint16_t w : words) {
        bytes.push_back(w & 0xFF);
        bytes.push_back(w >> 8);
    }
    unsigned sum = 0;
    std::string text = ":";
    char digits[3];
    for (unsigned b : bytes) {
        snprintf(digits, sizeof digits, "%02X", b);
        text += digits;
        sum += b;
    }
    snprintf(digits, sizeof digits, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return text + digits + "\n";
}

const std::string FITS_EVERY_PART =
    "Parts (program memory below the bootloader, data EEPROM below its marker):\n"
    "  16f877   fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
    "  16f876   fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
    "  16f874   fits: program 0x0000-0x0DFF, EEPROM 0x00-0x7D\n"
    "  16f873   fits: program 0x0000-0x0DFF, EEPROM 0x00-0x7D\n"
    "  16f877a  fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
    "  16f876a  fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
    "  16f874a  fits: program 0x0000-0x0DFF, EEPROM 0x00-0x7D\n"
    "  16f873a  fits: program 0x0000-0x0DFF, EEPROM 0x00-0x7D\n";

TEST(CheckHexFile, ReportsWhatTheFileHoldsWithoutAnyPort) {
    const std::string end = ":00000001FF\n";
    const struct {
        const char* name;
        std::string text;
        std::string report;  // after the "File:" line
    } cases[] = {
        {"empty program", end,
         "Records: data and end of file only: needs no --inhx32\n"
         "Program memory: 0 words\n"
         "ID words: none\n"
         "Configuration word: none\n"
         "Data EEPROM: 0 bytes\n" +
             FITS_EVERY_PART},
        {"runs in address order, whatever the file's",
         record(0x10, {1, 2}) + record(0x0000, {3}) + record(0x12, {4}) + record(0x2101, {0x41}) +
             record(0x2100, {0x40}) + record(0x2103, {0x43}) + end,
         "Records: data and end of file only: needs no --inhx32\n"
         "Program memory: 4 words\n"
         "  0x0000  1 word\n"
         "  0x0010-0x0012  3 words\n"
         "ID words: none\n"
         "Configuration word: none\n"
         "Data EEPROM: 3 bytes\n"
         "  0x00-0x01  2 bytes\n"
         "  0x03  1 byte\n" +
             FITS_EVERY_PART},
        {"address records, ID and configuration words, a word given twice",
         ":020000040000FA\n" + record(0x2000, {1, 2}) + record(0x2003, {4}) +
             record(0x2007, {0x3F39}) + record(0x2007, {0x3F72}) + ":0400000300000000F9\n" + end,
         "Records: 2 INHX32 address records: needs --inhx32\n"
         "Program memory: 0 words\n"
         "ID words: 0x2000=0x0001 0x2001=0x0002 0x2003=0x0004, not written: the chip keeps the "
         "ones it was burned with\n"
         "Configuration word: 0x3F72, not written: the chip keeps the one it was burned with\n"
         "  oscillator HS, watchdog timer off, power-up timer on, brown-out reset on\n"
         "  low-voltage programming off, data EEPROM protection off, in-circuit debugger off\n"
         "  16F87x:  code protection off, self-write allowed\n"
         "  16F87xA: code protection off, write protection off\n"
         "Data EEPROM: 0 bytes\n"
         "Given more than once: 1 word (the last one counts)\n" +
             FITS_EVERY_PART},
        {"fits the 8K parts only",
         record(0x0DFF, {1}) + record(0x0E00, {2, 3}) + record(0x1DFF, {4}) +
             record(0x2100 + 0x7E, {5}) + end,
         "Records: data and end of file only: needs no --inhx32\n"
         "Program memory: 4 words\n"
         "  0x0DFF-0x0E01  3 words\n"
         "  0x1DFF  1 word\n"
         "ID words: none\n"
         "Configuration word: none\n"
         "Data EEPROM: 1 byte\n"
         "  0x7E  1 byte\n"
         "Parts (program memory below the bootloader, data EEPROM below its marker):\n"
         "  16f877   fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
         "  16f876   fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
         "  16f874   does not fit: 2 words in the bootloader's region 0x0E00-0x0FFF, 1 word past "
         "its program memory (0x1000 words), 1 EEPROM byte in the download marker (EEPROM "
         "0x7E-0x7F)\n"
         "  16f873   does not fit: 2 words in the bootloader's region 0x0E00-0x0FFF, 1 word past "
         "its program memory (0x1000 words), 1 EEPROM byte in the download marker (EEPROM "
         "0x7E-0x7F)\n"
         "  16f877a  fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
         "  16f876a  fits: program 0x0000-0x1DFF, EEPROM 0x00-0xFD\n"
         "  16f874a  does not fit: 2 words in the bootloader's region 0x0E00-0x0FFF, 1 word past "
         "its program memory (0x1000 words), 1 EEPROM byte in the download marker (EEPROM "
         "0x7E-0x7F)\n"
         "  16f873a  does not fit: 2 words in the bootloader's region 0x0E00-0x0FFF, 1 word past "
         "its program memory (0x1000 words), 1 EEPROM byte in the download marker (EEPROM "
         "0x7E-0x7F)\n"},
        {"fits no part",
         record(0x1E00, {1}) + record(0x20FF, {2}) + record(0x2004, {3}) +
             record(0x2100 + 0xFF, {6}) + record(0x3000, {7}) + end,
         "Records: data and end of file only: needs no --inhx32\n"
         "Program memory: 1 word\n"
         "  0x1E00  1 word\n"
         "ID words: none\n"
         "Configuration word: none\n"
         "Data EEPROM: 1 byte\n"
         "  0xFF  1 byte\n"
         "Where the chip has no memory: 3 words\n"
         "  0x2004  1 word\n"
         "  0x20FF  1 word\n"
         "  0x3000 and up  1 word\n"
         "Parts (program memory below the bootloader, data EEPROM below its marker):\n"
         "  16f877   does not fit: 1 word in the bootloader's region 0x1E00-0x1FFF, 1 EEPROM byte "
         "in the download marker (EEPROM 0xFE-0xFF), 3 words where the chip has no memory\n"
         "  16f876   does not fit: 1 word in the bootloader's region 0x1E00-0x1FFF, 1 EEPROM byte "
         "in the download marker (EEPROM 0xFE-0xFF), 3 words where the chip has no memory\n"
         "  16f874   does not fit: 1 word past its program memory (0x1000 words), 1 EEPROM byte "
         "past its data EEPROM (128 bytes), 3 words where the chip has no memory\n"
         "  16f873   does not fit: 1 word past its program memory (0x1000 words), 1 EEPROM byte "
         "past its data EEPROM (128 bytes), 3 words where the chip has no memory\n"
         "  16f877a  does not fit: 1 word in the bootloader's region 0x1E00-0x1FFF, 1 EEPROM byte "
         "in the download marker (EEPROM 0xFE-0xFF), 3 words where the chip has no memory\n"
         "  16f876a  does not fit: 1 word in the bootloader's region 0x1E00-0x1FFF, 1 EEPROM byte "
         "in the download marker (EEPROM 0xFE-0xFF), 3 words where the chip has no memory\n"
         "  16f874a  does not fit: 1 word past its program memory (0x1000 words), 1 EEPROM byte "
         "past its data EEPROM (128 bytes), 3 words where the chip has no memory\n"
         "  16f873a  does not fit: 1 word past its program memory (0x1000 words), 1 EEPROM byte "
         "past its data EEPROM (128 bytes), 3 words where the chip has no memory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch_folder folder("check");
        const std::string path = folder.write("prog.hex", c.text);
        reset_program_state();
        run_result r = run_with({"--check", path, "-PCOM2"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output.out, "File: " + path + "\n" + c.report);
        EXPECT_EQ(r.output.err, "");
        EXPECT_TRUE(machine().log.empty()) << machine().log.size() << " port accesses";
        EXPECT_EQ(machine().attached_text, "");
    }
}

// A file that the reader refuses: its message, status 1, no report and no port.
TEST(CheckHexFile, RefusesADamagedFileWithTheReadersMessage) {
    for (const damaged::damaged_file& f : damaged::damaged_files()) {
        SCOPED_TRACE(f.name);
        scratch_folder folder("check");
        const std::string path = folder.write("prog.hex", f.text);
        reset_program_state();
        run_result r = run_with({"--check", path});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output.out, "");
        EXPECT_EQ(r.output.err, f.message);
        EXPECT_TRUE(machine().log.empty());
    }
}

}  // namespace
