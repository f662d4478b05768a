// The fault matrix: hexpush against hexpush-target showing one fault a row, each row stating the
// console text after the banner, standard error, the exit status and what the target must hold;
// a row that ends on a wrong reply states too how far the download went on the line, and a row
// whose search the limit ends leaves to timing how many calls went out.
// The table and the check of one row with a given way of running the program; the test over the
// table is in tests/e2e/fault_matrix.h. tests/e2e/fault_matrix_test.cpp runs the quick rows and
// tests/e2e/fault_matrix_slow_test.cpp the rows that wait out a cycle of reply attempts (about
// 50 s); the tests of the Windows build run rows of it too.
#ifndef HEXPUSH_TESTS_SUPPORT_FAULT_ROWS_H
#define HEXPUSH_TESTS_SUPPORT_FAULT_ROWS_H

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "simulators/bootloader/firmware_map.h"
#include "tests/support/session.h"

namespace fault_matrix {

// Word addresses below which the target must hold the image's words, and nothing else. The
// worked example's blocks are 0x0-0xF, 0x10 and 0x107.
enum : uint32_t {
    HOLDS_NOTHING = 0,
    HOLDS_BLOCK_1 = 0x10,
    HOLDS_BLOCKS_1_2 = 0x11,
    HOLDS_ALL = 0x10000
};

// Every program word, 0x0000-0x1FFF, in 16-byte data records: 512 full blocks.
inline std::string full_image(const std::string& folder) {
    const std::string path = folder + "/full_8192.hex";
    std::ofstream(path, std::ios::binary) << hex_text_of(all_program_words(), 16);
    return path;
}

// Eight words at 0x0100 and eight from the first word of the bootloader firmware's own region
// (BOOT_REGION_START): two blocks, the second refused under the firmware's map.
inline std::string into_the_bootloader(const std::string& folder) {
    word_map words;
    for (uint32_t a = 0; a < 8; a++) {
        words[0x0100 + a] = static_cast<uint16_t>(0x2800 + a);
        words[target::BOOT_REGION_START + a] = static_cast<uint16_t>(0x3000 + a);
    }
    const std::string path = folder + "/into_the_bootloader.hex";
    std::ofstream(path, std::ios::binary) << hex_text_of(words, 16);
    return path;
}

inline std::string worked_example(const std::string& folder) {
    return worked_example_file(folder);
}

struct fault_row {
    const char* name;
    std::vector<std::string> target_options;
    std::vector<std::string> hexpush_options;
    std::string (*image)(const std::string& folder);
    std::string console;  // after the banner; PORT stands for the line's path
    std::string err;      // PORT stands for the line's path
    int status;
    uint32_t holds_below;
    bool slow;
    // For a run that ends on a wrong reply: the block frames the target took and the last byte
    // on the line, the one whose reply was wrong; nothing more may follow. -1: not checked.
    int frames_taken = -1;
    int last_byte = -1;
    // The limit ends the search: console is the text before its dots, whose number, like each
    // count written '#' in err, depends on how many calls went out in the time.
    bool search_given_up = false;
    // Words that the target writes of its own besides the image's (the firmware's marker).
    word_map also_held = {};
};

// A lost line's message follows the end of the row that was open on standard output.
const std::string LOST = "Lost serial port PORT: the line hung up\n";
const std::string FOUND = "Looking for bootloader - . - OK\n";
const std::string DONE = "Writing: ... - OK\nActivating program... - OK\n";
// What --timeout adds on the bytes that came back, after its own message.
const std::string NOTHING_BACK =
    "Nothing came back: check the wiring, the port, the speed and the board's power\n";
const std::string NOTHING_AFTER_AN_ANSWER =
    "Nothing came back after the bootloader's last answer: the board may have reset or lost its "
    "power\n";
const std::string GIVEN_UP = "No bootloader answered on PORT in 1 s\n";

inline std::vector<fault_row> rows(bool slow) {
    const std::vector<fault_row> all = {
        {"NoiseBeforeTheSyncAnswer",
         {"--noise", "3"},
         {},
         worked_example,
         // Each noise byte is a wrong answer that costs one sync.
         "Looking for bootloader - .... - OK\n" + DONE,
         "",
         0,
         HOLDS_ALL,
         false},
        {"SyncAnsweredAfterTenSilentOnes",
         {"--ignore-syncs", "10"},
         {},
         worked_example,
         "Looking for bootloader - ........... - OK\n" + DONE,
         "",
         0,
         HOLDS_ALL,
         false},
        {"EveryReplyLateOnAFullImage",
         {"--reply-delay", "16", "--baud", "115200"},
         {"-S115200"},
         full_image,
         FOUND + "Writing: " + std::string(512, '.') + " - OK\nActivating program... - OK\n",
         "",
         0,
         HOLDS_ALL,
         false},
        // The second E7 is taken as the write's reply; the target has written the block all the
        // same.
        {"DuplicatedDataReply",
         {"--duplicate-reply", "1"},
         {},
         worked_example,
         FOUND + "Writing: . - bad write [E7]\n",
         "",
         1,
         HOLDS_BLOCK_1,
         false},
        {"CorruptedDataByte",
         {"--corrupt", "2"},
         {},
         worked_example,
         FOUND + "Writing: .. - data error [F2]\n",
         "",
         1,
         HOLDS_BLOCK_1,
         false},
        // The firmware's map refuses the second block by its address; nothing of it is written,
        // and the run ends there. The chip's download marker was never complete, so the first
        // block had none to clear.
        {"FrameIntoTheBootloadersRegion",
         {"--firmware-map"},
         {},
         into_the_bootloader,
         FOUND + "Writing: .. - data error [F3]\n",
         "",
         1,
         target::BOOT_REGION_START,
         false,
         2,
         0x07},
        {"FirstReplyDone",
         {"--first-reply", "1:E4"},
         {},
         worked_example,
         FOUND + "Writing: . - data error [E4]\n",
         "",
         1,
         HOLDS_NOTHING,
         false,
         1,
         0xFF},
        {"SecondReplyZero",
         {"--second-reply", "2:00"},
         {},
         worked_example,
         FOUND + "Writing: .. - bad write [0]\n",
         "",
         1,
         HOLDS_BLOCK_1,
         false,
         2,
         0x10},
        {"FirstReplyLevel1",
         {"--first-reply", "2:5"},
         {"-DEBUG_MODE=1"},
         worked_example,
         "COMn = PORT, SPEED = 9600\n" + FOUND +
             "Writing 0x0 - 0xF (16 words)\nWriting 0x10 - 0x10 (1 words)\n - data error [5]\n",
         "",
         1,
         HOLDS_BLOCK_1,
         false,
         2,
         0x10},
        {"RunReply",
         {"--run-reply", "E7"},
         {},
         worked_example,
         FOUND + "Writing: ... - OK\nActivating program...bad write [E7]\n",
         "",
         1,
         HOLDS_ALL,
         false,
         3,
         0xED},
        // The answer to the first sync comes after its attempt; the second sync is answered too,
        // late, and the write phase takes that answer as the first block's reply.
        {"AnAnswerToEverySyncThatComesLate",
         {"--sync-delay", "150", "--answer-every-sync"},
         {},
         worked_example,
         "Looking for bootloader - .. - OK\nWriting: . - data error [EB]\n",
         "",
         1,
         HOLDS_BLOCK_1,
         false},
        {"HangUpWhileSearching",
         {"--hangup", "search"},
         {},
         worked_example,
         "Looking for bootloader - \n",
         LOST,
         1,
         HOLDS_NOTHING,
         false},
        {"HangUpOnBlock3",
         {"--hangup", "block:3"},
         {},
         worked_example,
         FOUND + "Writing: ...\n",
         LOST,
         1,
         HOLDS_BLOCKS_1_2,
         false},
        {"HangUpOnTheRunCommand",
         {"--hangup", "run"},
         {},
         worked_example,
         FOUND + "Writing: ... - OK\nActivating program...\n",
         LOST,
         1,
         HOLDS_ALL,
         false},
        // With --timeout the silence of a reply wait ends the run, counted from the frame.
        {"TimeoutWhileBlock2IsAwaited",
         {"--silent-from", "2"},
         {"--timeout=1"},
         worked_example,
         FOUND + "Writing: ..\n",
         "No reply from the bootloader in 1 s: 1 of 3 blocks written\n" + NOTHING_AFTER_AN_ANSWER,
         1,
         HOLDS_BLOCK_1,
         false,
         2,
         0x10},
        // With --timeout a search that draws no answer ends with a line on what came back: nothing,
        // the calls echoed, or other bytes, the first of them shown.
        {"TimeoutOnASilentLine",
         {"--ignore-syncs", "4294967295"},
         {"--timeout=1"},
         worked_example,
         "Looking for bootloader - ",
         GIVEN_UP + NOTHING_BACK,
         1,
         HOLDS_NOTHING,
         false,
         0,
         -1,
         true},
        {"TimeoutOnALineThatEchoes",
         {"--echo"},
         {"--timeout=1"},
         worked_example,
         "Looking for bootloader - ",
         GIVEN_UP +
             "Only the host's own EA came back (# bytes), an echo: the board may be running its "
             "program instead of the bootloader; reset it\n",
         1,
         HOLDS_NOTHING,
         false,
         0,
         -1,
         true},
        {"TimeoutOnAGarbledLine",
         {"--garble"},
         {"--timeout=1"},
         worked_example,
         "Looking for bootloader - ",
         GIVEN_UP +
             "Bytes that are no answer came back (# bytes: 9C 1F C6 03 7A F8 31 8E ...): perhaps "
             "another speed; the bootloader's is fixed when it is built, see docs/firmware.md\n",
         1,
         HOLDS_NOTHING,
         false,
         0,
         -1,
         true},
        // A limit longer than a cycle of reply attempts lets the retransmission go first.
        {"TimeoutAfterTheRetransmission",
         {"--silent-from", "2"},
         {"--timeout=52"},
         worked_example,
         FOUND + "Writing: ..No response\n",
         "No reply from the bootloader in 52 s: 1 of 3 blocks written\n" + NOTHING_AFTER_AN_ANSWER,
         1,
         HOLDS_BLOCK_1,
         true,
         2,
         0x10},
        // The last byte of the 16-word frame is lost; its retransmission after a cycle of
        // silent attempts completes the frame.
        {"ByteDroppedFromAFrame",
         {"--drop", "1"},
         {},
         worked_example,
         FOUND + "Writing: .No response\n.. - OK\nActivating program... - OK\n",
         "",
         0,
         HOLDS_ALL,
         true},
    };
    std::vector<fault_row> chosen;
    for (const fault_row& row : all) {
        if (row.slow == slow)
            chosen.push_back(row);
    }
    return chosen;
}

// text with each run of digits that stands where pattern has a '#' written as that '#'; from the
// first difference on, text as it is.
inline std::string counts_masked(const std::string& text, const std::string& pattern) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    size_t at = 0;
    for (size_t i = 0; i < pattern.size() && at < text.size(); i++) {
        if (pattern[i] == '#' && digit(text[at])) {
            while (at < text.size() && digit(text[at]))
                at++;
            out += '#';
        } else if (pattern[i] == text[at]) {
            out += text[at++];
        } else {
            break;
        }
    }
    return out + text.substr(at);
}

inline void PrintTo(const fault_row& row, std::ostream* os) {
    *os << row.name;
}

inline std::string row_name(const testing::TestParamInfo<fault_row>& info) {
    return info.param.name;
}

// Runs the row: the target with its faults, the program through run (given the target's line and
// the program's words), and checks what the row states. port names the port in the program's
// words and in its messages, the target's line when empty; text gives the program's console
// text for the row's, which ends lines in a line feed.
inline void check_row(
    const fault_row& row,
    const std::function<run_result(const std::string& line, const std::vector<std::string>& args)>&
        run_program,
    std::string port = "", std::string (*text)(const std::string&) = nullptr) {
    target_process target(row.target_options);
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string image = row.image(target.folder());
    std::vector<std::string> args = row.hexpush_options;
    if (port.empty())
        port = target.line();
    args.insert(args.end(), {"-P" + port, image});
    run_result run = run_program(target.line(), args);
    ASSERT_TRUE(target.finish());

    auto with_port = [&](std::string line_text) {
        if (size_t at = line_text.find("PORT"); at != std::string::npos)
            line_text.replace(at, 4, port);
        return text != nullptr ? text(line_text) : line_text;
    };
    if (row.search_given_up) {
        const std::string start = with_port(BANNER + row.console);
        const std::string end = with_port("\n");
        ASSERT_GT(run.out.size(), start.size() + end.size()) << run.out;
        EXPECT_EQ(run.out.substr(0, start.size()), start);
        EXPECT_EQ(run.out.find_first_not_of('.', start.size()), run.out.size() - end.size());
        EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
        EXPECT_EQ(counts_masked(run.err, with_port(row.err)), with_port(row.err));
    } else {
        EXPECT_EQ(run.out, with_port(BANNER + row.console));
        EXPECT_EQ(run.err, with_port(row.err));
    }
    EXPECT_EQ(run.status, row.status);
    if (row.frames_taken >= 0) {
        EXPECT_EQ(target.events("frame").size(), static_cast<size_t>(row.frames_taken));
    }
    if (row.last_byte >= 0) {
        const std::vector<uint8_t> rx = target.received();
        ASSERT_FALSE(rx.empty());
        EXPECT_EQ(rx.back(), row.last_byte);
        EXPECT_EQ(target.events("run").size(), row.last_byte == 0xED ? 1u : 0u);
    }

    word_map held;
    for (const auto& [address, word] : hex_file_words(image)) {
        if (address < row.holds_below)
            held[address] = word;
    }
    ASSERT_FALSE(row.holds_below == HOLDS_ALL && held.empty());
    held.insert(row.also_held.begin(), row.also_held.end());
    EXPECT_EQ(target.memory(), held);
    EXPECT_EQ(target.events("start").size(), row.status == 0 ? 1u : 0u);
}

}  // namespace fault_matrix

#endif
