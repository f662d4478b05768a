// hexpush against hexpush-target --firmware-map=PART, for the 8K and the 4K parts and both
// families: what each part's map refuses and where it puts the words, the download marker set
// after a whole download and left as it was after one broken off, a second download of the same
// file that writes nothing, and the frame that lost a byte on the line dropped without a word.
#include "simulators/bootloader/firmware_map.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "simulators/common/event_log.h"
#include "simulators/common/parts.h"
#include "tests/support/advice_lines.h"
#include "tests/support/case_names.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/session.h"

namespace {

const std::string BLINK = std::string(HEXPUSH_SOURCE_DIR) + "/examples/blink.hex";
const std::string FOUND = "Looking for bootloader - . - OK\n";
const std::string BLINK_DONE = FOUND + "Writing: ..... - OK\nActivating program... - OK\n";

struct part_figures {
    const char* option;
    uint32_t boot_start;  // the bootloader's region, from here up to the end of the flash
    uint32_t reset_slot;
    uint32_t marker_d;  // the download marker's D byte, in the data EEPROM
};

// The figures of the firmware's map on a part of the parts table.
constexpr part_figures figures_of(const char* option, const pic_part& part) {
    return {option, part.boot_start(), part.reset_slot(),
            EEPROM_BASE + EEPROM_MARKER_D(part.eeprom_bytes)};
}

constexpr part_figures P16F877 = figures_of("--firmware-map", DEFAULT_PART);
constexpr part_figures P16F876A = figures_of("--firmware-map=16f876a", *pic_part_named("16f876a"));
constexpr part_figures P16F874 = figures_of("--firmware-map=16f874", *pic_part_named("16f874"));
constexpr part_figures P16F873A = figures_of("--firmware-map=16f873a", *pic_part_named("16f873a"));
static_assert(P16F877.boot_start == target::BOOT_REGION_START &&
                  P16F877.reset_slot == target::RESET_SLOT_START,
              "the default part is an 8K part");

// A fresh chip's marker bytes are erased (FF FF: not complete); a download that completes sets
// it by writing D = S ^ MARKER_KEY, and one that does not leaves both bytes as they were.
word_map with_marker(word_map words, const part_figures& part, bool completed) {
    if (completed)
        words[part.marker_d] = 0xFF ^ MARKER_KEY;
    return words;
}

// The file's words as the firmware keeps them: the reset words in the slot, the ID and
// configuration words left out.
word_map placed(const word_map& file, const part_figures& part) {
    word_map words;
    for (const auto& [address, word] : file) {
        if (address < 4)
            words[part.reset_slot + address] = word;
        else if (address < 0x2000 || address >= 0x2100)
            words[address] = word;
    }
    return words;
}

word_map run_of(uint32_t address, uint32_t count, uint16_t first = 0x2800) {
    word_map words;
    for (uint32_t i = 0; i < count; i++)
        words[address + i] = static_cast<uint16_t>(first + i);
    return words;
}

word_map joined(word_map a, const word_map& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct download_case {
    const char* name;
    part_figures part;
    word_map file;  // empty: examples/blink.hex
    std::vector<std::string> faults;
    std::string console;  // after the banner
    bool line_lost;       // hexpush says so on standard error
    int status;
    word_map held;  // besides the marker
    bool completed;
    std::vector<std::string> hexpush_options = {};
    std::string err = {};  // unless the line is lost
};

void PrintTo(const download_case& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareMapDownload : public testing::TestWithParam<download_case> {};

TEST_P(FirmwareMapDownload, RefusesAndPlacesAsThePartsFirmware) {
    const download_case& c = GetParam();
    std::vector<std::string> options = {"--baud", "115200", c.part.option};
    options.insert(options.end(), c.faults.begin(), c.faults.end());
    target_process target(options);
    ASSERT_FALSE(target.line().empty()) << target.account();
    std::string file = BLINK;
    if (!c.file.empty()) {
        file = target.folder() + "/program.hex";
        std::ofstream(file, std::ios::binary) << hex_text_of(c.file, 16);
    }
    std::vector<std::string> words = {"-S115200", "-P" + target.line()};
    words.insert(words.end(), c.hexpush_options.begin(), c.hexpush_options.end());
    words.push_back(file);
    const run_result run = run_hexpush(words);
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(after_banner(run.out), c.console) << target.account();
    EXPECT_EQ(run.err,
              c.line_lost ? "Lost serial port " + target.line() + ": the line hung up\n" : c.err);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(target.memory(), with_marker(c.held, c.part, c.completed)) << target.account();
    EXPECT_EQ(target.events("start").size(), c.status == 0 ? 1u : 0u);
}

const word_map FIRST_BLOCK = run_of(0x0100, 8);

INSTANTIATE_TEST_SUITE_P(
    Parts, FirmwareMapDownload,
    testing::Values(download_case{"Blink16f876a",
                                  P16F876A,
                                  {},
                                  {},
                                  BLINK_DONE,
                                  false,
                                  0,
                                  placed(hex_file_words(BLINK), P16F876A),
                                  true},
                    download_case{"Blink16f874",
                                  P16F874,
                                  {},
                                  {},
                                  BLINK_DONE,
                                  false,
                                  0,
                                  placed(hex_file_words(BLINK), P16F874),
                                  true},
                    download_case{"Blink16f873a",
                                  P16F873A,
                                  {},
                                  {},
                                  BLINK_DONE,
                                  false,
                                  0,
                                  placed(hex_file_words(BLINK), P16F873A),
                                  true},
                    // A refused second block ends the run; the marker, never complete, stays so.
                    download_case{"IntoTheRegionsLowerHalf",
                                  P16F877,
                                  joined(FIRST_BLOCK, run_of(P16F877.boot_start + 0xFF, 1)),
                                  {},
                                  FOUND + "Writing: .. - data error [F3]\n",
                                  false,
                                  1,
                                  FIRST_BLOCK,
                                  false,
                                  {},
                                  advice_lines::into_the_region(P16F877.boot_start + 0xFF,
                                                                P16F877.boot_start + 0xFF)},
                    download_case{"IntoTheRegionOf4K",
                                  P16F874,
                                  joined(FIRST_BLOCK, run_of(P16F874.boot_start, 1)),
                                  {},
                                  FOUND + "Writing: .. - data error [F3]\n",
                                  false,
                                  1,
                                  FIRST_BLOCK,
                                  false,
                                  {},
                                  advice_lines::into_the_region_of_4k(P16F874.boot_start,
                                                                      P16F874.boot_start)},
                    download_case{"PastTheFlashOf4K",
                                  P16F873A,
                                  joined(FIRST_BLOCK, run_of(0x1000, 1)),
                                  {},
                                  FOUND + "Writing: .. - data error [F3]\n",
                                  false,
                                  1,
                                  FIRST_BLOCK,
                                  false,
                                  {},
                                  advice_lines::into_the_region_of_4k(0x1000, 0x1000)},
                    download_case{"PastTheEepromOf4K",
                                  P16F874,
                                  joined(FIRST_BLOCK, run_of(0x2180, 1, 0x11)),
                                  {},
                                  FOUND + "Writing: .. - data error [F3]\n",
                                  false,
                                  1,
                                  FIRST_BLOCK,
                                  false,
                                  {},
                                  advice_lines::into_the_marker(0x2180, 0x2180)},
                    // The last EEPROM byte that a download may write: the two above it hold
                    // the download marker, which frames cannot write.
                    download_case{"LastEepromByteOf4K",
                                  P16F874,
                                  run_of(0x217D, 1, 0x11),
                                  {},
                                  FOUND + "Writing: . - OK\nActivating program... - OK\n",
                                  false,
                                  0,
                                  run_of(0x217D, 1, 0x11),
                                  true},
                    download_case{"IntoTheMarkerOf4K",
                                  P16F874,
                                  joined(FIRST_BLOCK, run_of(0x217E, 1, 0x11)),
                                  {},
                                  FOUND + "Writing: .. - data error [F3]\n",
                                  false,
                                  1,
                                  FIRST_BLOCK,
                                  false,
                                  {},
                                  advice_lines::into_the_marker(0x217E, 0x217E)},
                    download_case{"EepromPastThe4KOn8K",
                                  P16F876A,
                                  run_of(0x2180, 1, 0x11),
                                  {},
                                  FOUND + "Writing: . - OK\nActivating program... - OK\n",
                                  false,
                                  0,
                                  run_of(0x2180, 1, 0x11),
                                  true},
                    // Broken off: the line hung up when the second block was complete.
                    download_case{"HungUpAfterTheFirstBlock",
                                  P16F877,
                                  joined(FIRST_BLOCK, run_of(0x0200, 8)),
                                  {"--hangup", "block:2"},
                                  FOUND + "Writing: ..\n",
                                  true,
                                  1,
                                  FIRST_BLOCK,
                                  false},
                    // The second block's last byte is lost: the firmware gives up on the frame
                    // after the gap without a word, so hexpush hears nothing (its limit ends the
                    // wait here, long before it would send the byte again).
                    download_case{"ByteLostFromTheSecondBlock",
                                  P16F873A,
                                  joined(FIRST_BLOCK, run_of(0x0200, 8)),
                                  {"--drop", "2"},
                                  FOUND + "Writing: ..\n",
                                  false,
                                  1,
                                  FIRST_BLOCK,
                                  false,
                                  {"--timeout=1"},
                                  "No reply from the bootloader in 1 s: 1 of 2 blocks written\n"
                                  "Nothing came back after the bootloader's last answer: the "
                                  "board may have reset or lost its power\n"}),
    case_name());

// A second download of the same file into the same chip: the same console, no word written, the
// marker cleared by the first frame and completed again by ED (each byte once), the program
// started again.
struct family_case {
    const char* name;
    part_figures part;
};

void PrintTo(const family_case& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareMapAgain : public testing::TestWithParam<family_case> {};

// The lines of log from the nth "session" line (counted from 1) to the next.
std::vector<std::string> session_lines(const std::vector<std::string>& log, size_t n) {
    std::vector<std::string> lines;
    size_t session = 0;
    for (const std::string& line : log) {
        if (line.compare(0, 8, "session ") == 0)
            session++;
        else if (session == n)
            lines.push_back(line);
    }
    return lines;
}

TEST_P(FirmwareMapAgain, TheSameDownloadWritesOnlyTheMarker) {
    const part_figures& part = GetParam().part;
    scratch_folder files("firmware-map-again");
    child_process target(HEXPUSH_TARGET_BINARY,
                         {"--keep-going", "--baud", "115200", part.option, "--log",
                          files.file("log"), "--dump", files.file("dump.hex")});
    ASSERT_TRUE(target.wait_for_output("\n", 10.0)) << target.err();
    const std::string line = target.out().substr(0, target.out().find('\n'));
    for (int n = 1; n <= 2; n++) {
        SCOPED_TRACE("download " + std::to_string(n));
        // The line's path again: the session before has ended.
        ASSERT_TRUE(target.wait_for_output(n == 1 ? line + "\n" : line + "\n" + line + "\n", 10.0))
            << target.out();
        const run_result run = run_hexpush({"-S115200", "-P" + line, BLINK});
        EXPECT_EQ(after_banner(run.out), BLINK_DONE);
        EXPECT_EQ(run.status, 0);
    }
    ASSERT_TRUE(target.wait_for_output(line + "\n" + line + "\n" + line + "\n", 10.0));
    target.signal(SIGTERM);
    ASSERT_TRUE(target.wait(10.0));
    EXPECT_EQ(target.exit_status(), 0) << target.err();

    const std::vector<std::string> log = event_log_lines(files.file("log"));
    std::vector<std::string> first_writes, second_writes;
    for (const std::string kind : {"write", "marker"}) {
        for (const std::string& e : events_of_kind(session_lines(log, 1), kind))
            first_writes.push_back(kind + " " + e);
        for (const std::string& e : events_of_kind(session_lines(log, 2), kind))
            second_writes.push_back(kind + " " + e);
    }
    // The second download's first frame clears the marker that the first one completed, its
    // ED completes it again; no word is written.
    EXPECT_NE(first_writes, std::vector<std::string>{});
    EXPECT_EQ(second_writes, (std::vector<std::string>{"marker cleared", "marker done"}));
    EXPECT_EQ(events_of_kind(session_lines(log, 2), "start").size(), 1u);
    EXPECT_EQ(events_of_kind(session_lines(log, 2), "frame"),
              events_of_kind(session_lines(log, 1), "frame"));
    // S went from FF to 00, and D is S ^ MARKER_KEY again.
    word_map expected = placed(hex_file_words(BLINK), part);
    expected[part.marker_d - 1] = 0x00;
    expected[part.marker_d] = 0x00 ^ MARKER_KEY;
    EXPECT_EQ(hex_file_words(files.file("dump.hex")), expected);
}

INSTANTIATE_TEST_SUITE_P(Families, FirmwareMapAgain,
                         testing::Values(family_case{"WordByWord", P16F877},
                                         family_case{"GroupByGroup", P16F876A},
                                         family_case{"WordByWordOn4K", P16F874},
                                         family_case{"GroupByGroupOn4K", P16F873A}),
                         case_name());

}  // namespace
