// HEXPUSH.COM on a PC under MS-DOS (DOSBox): the console text byte for byte with its CR LF line
// ends, the return code, and what reaches the simulated bootloader at the far end of COM1.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver/version.h"
#include "tests/dos/dos_machine.h"
#include "tests/dos/file_output_lines.h"
#include "tests/dos/format_cases.h"
#include "tests/support/advice_lines.h"
#include "tests/support/banner.h"
#include "tests/support/bytes.h"
#include "tests/support/case_names.h"
#include "tests/support/damaged_files.h"
#include "tests/support/masked_figures.h"
#include "tests/support/read_back.h"
#include "tests/support/repeated.h"
#include "tests/support/target_process.h"
#include "tests/support/worked_example.h"

namespace {

// COM1's far end: hexpush-target on a loopback TCP port, which DOSBox's nullmodem connects to.
constexpr auto TCP = target_process::tcp_port;

// The worked example's three block frames.
const bytes FRAME_1 = worked_example::frames()[0];
const bytes FRAME_2 = worked_example::frames()[1];
const bytes FRAME_3 = worked_example::frames()[2];
const bytes SYNC = {0xEA};
const bytes RUN = {0xED};

// The target's options for a bootloader that stays silent to the first syncs, and for one that
// never answers.
const std::vector<std::string> SILENT_TO_TWO_SYNCS = {"--ignore-syncs", "2"};
const std::vector<std::string> NEVER_ANSWERING = {"--ignore-syncs", "4294967295"};
const bytes FIRST_READ = first_read_request();

class DosProgramTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string dosbox = dos_machine::find_dosbox();
        if (dosbox.empty())
            GTEST_SKIP() << "dosbox is not installed: the DOS build is not tested";
        pc_ = std::make_unique<dos_machine>(dosbox);
        pc_->copy_in(HEXPUSH_COM, "HEXPUSH.COM");
        pc_->copy_in(RUNNER_COM, "RUNNER.COM");
        pc_->copy_in(FORMATS_COM, "FORMATS.COM");
        pc_->copy_in(FILEOUT_COM, "FILEOUT.COM");
        pc_->write_file("WORKED.HEX", dos_text(worked_example::hex_text()));
    }

    // Runs command against the target; the target's records are final after.
    dos_machine::result run(const std::string& command, target_process& peer) {
        EXPECT_NE(peer.port(), 0) << peer.account();
        dos_machine::result r = pc_->run(command, peer.port());
        peer.finish();
        EXPECT_TRUE(r.finished) << r.log;
        EXPECT_TRUE(peer.connected()) << r.log << peer.account();
        return r;
    }

    // Runs command as the nth session of a target started with --keep-going, whose memory lasts
    // from one session to the next: once it has said its address for the nth time, the session
    // before has ended.
    dos_machine::result run_as_session(const std::string& command, target_process& peer, int n) {
        EXPECT_TRUE(peer.process().wait_for_output(repeated(peer.line() + "\n", n), 10.0))
            << peer.account();
        dos_machine::result r = pc_->run(command, peer.port());
        EXPECT_TRUE(r.finished) << r.log;
        return r;
    }

    // Ends such a target after its sessions; its records are final after.
    void end_sessions(target_process& peer, int sessions) {
        EXPECT_TRUE(
            peer.process().wait_for_output(repeated(peer.line() + "\n", sessions + 1), 10.0))
            << peer.account();
        peer.process().signal(SIGTERM);
        EXPECT_TRUE(peer.finish()) << peer.account();
    }

    std::unique_ptr<dos_machine> pc_;
};

struct level_case {
    const char* name;
    const char* option;
    int level;
};

void PrintTo(const level_case& c, std::ostream* out) {
    *out << c.name;
}

class DosWorkedExampleTest : public DosProgramTest,
                             public testing::WithParamInterface<level_case> {};

TEST_P(DosWorkedExampleTest, ConsoleTextAndFramesAreTheWorkedExamples) {
    target_process peer(SILENT_TO_TWO_SYNCS, TCP);
    dos_machine::result r = run(std::string("HEXPUSH ") + GetParam().option + " WORKED", peer);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dos_text(BANNER + worked_example::console(GetParam().level, "com1")));
    EXPECT_EQ(peer.received(), worked_example::line_bytes());
}

INSTANTIATE_TEST_SUITE_P(Levels, DosWorkedExampleTest,
                         testing::Values(level_case{"Level0", "", 0},
                                         level_case{"Level1", "-DEBUG_MODE=1", 1},
                                         level_case{"Level2", "-DEBUG_MODE=2", 2}),
                         case_name());

// Standard error is not captured by DOS's ">": RUNNER puts it in a file of its own.
std::string err_of(dos_machine& pc) {
    return pc.read_file("ERR.TXT");
}

struct wrong_reply_case {
    const char* name;
    std::vector<std::string> fault;  // the target's option for the wrong reply
    std::string text;                // after the bootloader search
    bytes sent_after_sync;
};

void PrintTo(const wrong_reply_case& c, std::ostream* out) {
    *out << c.name;
}

class DosWrongReplyTest : public DosProgramTest,
                          public testing::WithParamInterface<wrong_reply_case> {};

TEST_P(DosWrongReplyTest, EndsWithStatus1AfterItsMessageAndSendsNothingMore) {
    target_process peer(GetParam().fault, TCP);
    dos_machine::result r = run("HEXPUSH WORKED", peer);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dos_text(BANNER + "Looking for bootloader - . - OK\n" + GetParam().text));
    EXPECT_EQ(peer.received(), joined({SYNC, GetParam().sent_after_sync}));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DosWrongReplyTest,
    testing::Values(wrong_reply_case{"FirstReplyToBlock2",
                                     {"--first-reply", "2:E4"},
                                     "Writing: .. - data error [E4]\n",
                                     joined({FRAME_1, FRAME_2})},
                    wrong_reply_case{"RunAnsweredWithZero",
                                     {"--run-reply", "00"},
                                     "Writing: ... - OK\nActivating program...bad write [0]\n",
                                     joined({FRAME_1, FRAME_2, FRAME_3, RUN})}),
    case_name());

TEST_F(DosProgramTest, AMissingFileIsReportedOnStandardErrorAfterTheBootloaderAnswered) {
    target_process peer({}, TCP);
    dos_machine::result r = run("RUNNER ERR.TXT HEXPUSH.COM NOFILE", peer);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dos_text(BANNER + "Looking for bootloader - . - OK\n"));
    EXPECT_EQ(err_of(*pc_), dos_text("Can't open hex file: NOFILE.HEX\n"));
    EXPECT_EQ(peer.received(), SYNC);
}

// The words of the command tail, blanks of every kind between them, without a file word: the
// port is never opened.
TEST_F(DosProgramTest, CommandTailIsSplitIntoWords) {
    dos_machine::result r =
        pc_->run("RUNNER ERR.TXT HEXPUSH.COM  -DEBUG_MODE=1\t-Pcom2   -S115200 ", 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dos_text(BANNER + "COMn = com2, SPEED = 115200\n" + USAGE));
    EXPECT_EQ(err_of(*pc_), dos_text("No hex file specified\n"));
}

TEST_F(DosProgramTest, TheExampleProgramIsWrittenWordForWord) {
    pc_->copy_in(EXAMPLES_DIR "/blink.hex", "BLINK.HEX");
    target_process peer({}, TCP);
    dos_machine::result r = run("HEXPUSH -S115200 BLINK.HEX", peer);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(r.out.size() - 28), "Activating program... - OK\r\n");
    word_map expected = hex_file_words(EXAMPLES_DIR "/blink.hex");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(peer.memory(), expected);
}

// Records of 254 data bytes, 519 characters and CR LF: the DOS build's line buffer holds them.
TEST_F(DosProgramTest, TheLongestRecordsAreReadWhole) {
    const word_map expected = hex_file_words(EXAMPLES_DIR "/blink.hex");
    pc_->write_file("LONG.HEX", hex_text_of(expected, 254, false, "\r\n"));
    target_process peer({}, TCP);
    dos_machine::result r = run("HEXPUSH -S115200 LONG.HEX", peer);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(peer.memory(), expected);
}

class DosDamagedFileTest : public DosProgramTest,
                           public testing::WithParamInterface<damaged::damaged_file> {};

TEST_P(DosDamagedFileTest, IsRefusedWithItsLineOnStandardErrorAndNothingIsSent) {
    pc_->write_file("DAMAGED.HEX", GetParam().text);
    target_process peer({}, TCP);
    dos_machine::result r = run("RUNNER ERR.TXT HEXPUSH.COM DAMAGED.HEX", peer);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dos_text(BANNER + "Looking for bootloader - . - OK\n"));
    EXPECT_EQ(err_of(*pc_), dos_text(GetParam().message));
    EXPECT_EQ(peer.received(), SYNC);
}

// One file for each of the messages' number formats, and a line too long for the buffer.
std::vector<damaged::damaged_file> some_damaged_files() {
    std::vector<damaged::damaged_file> out;
    for (const damaged::damaged_file& f : damaged::damaged_files()) {
        const std::string name = f.name;
        if (name == "WrongChecksumOnTheThirdLineOfCrLfLines" || name == "OddLoadAddress" ||
            name == "BlankInTheData" || name == "RecordHiddenInALongLine")
            out.push_back(f);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Files, DosDamagedFileTest, testing::ValuesIn(some_damaged_files()),
                         case_name());

// A 32-bit HEX file (gpasm's default, its first record an extended linear address of 0) on the
// PC: refused at that record with the line that names --inhx32, and written word for word with it.
TEST_F(DosProgramTest, TheInhx32WordReadsA32BitHexFile) {
    pc_->copy_in(EXAMPLES_DIR "/blink-inhx32.hex", "BLINK32.HEX");
    {
        target_process peer({}, TCP);
        dos_machine::result r = run("RUNNER ERR.TXT HEXPUSH.COM BLINK32", peer);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, dos_text(BANNER + "Looking for bootloader - . - OK\n"));
        EXPECT_EQ(err_of(*pc_),
                  dos_text("Can't handle 4 record type in HEX file\n"
                           "Add --inhx32 to read a file with extended or start address records "
                           "(INHX32)\n"));
        EXPECT_EQ(peer.received(), SYNC);
    }
    target_process peer({}, TCP);
    dos_machine::result r = run("HEXPUSH -S115200 --inhx32 BLINK32", peer);
    EXPECT_EQ(r.status, 0) << r.out;
    const word_map expected = hex_file_words(EXAMPLES_DIR "/blink.hex");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(peer.memory(), expected);
}

// What RUNNER -BREAK reports of the port: vector 0x0C and the interrupt mask before the run, at
// the break and after it, the modem control register at the break and after, and IER after.
struct port_report {
    unsigned before_segment, before_offset, before_mask;
    unsigned break_segment, break_offset, break_mask, break_mcr;
    unsigned after_segment, after_offset, after_mask, ier, mcr;
};

bool read_port_report(const std::string& out, port_report* p) {
    size_t report = out.find("before ");
    return report != std::string::npos &&
           sscanf(out.c_str() + report,
                  "before 0C=%x:%x mask=%x\r\n"
                  "break 0C=%x:%x mask=%x MCR=%x\r\n"
                  "after 0C=%x:%x mask=%x IER=%x MCR=%x",
                  &p->before_segment, &p->before_offset, &p->before_mask, &p->break_segment,
                  &p->break_offset, &p->break_mask, &p->break_mcr, &p->after_segment,
                  &p->after_offset, &p->after_mask, &p->ier, &p->mcr) == 12;
}

// The modem control register's bits that a run sets: DTR, RTS and OUT2, which gates the UART's
// interrupt onto the bus.
enum : unsigned { MCR_DTR = 0x01, MCR_RTS = 0x02, MCR_OUT2 = 0x08 };

// The break key while the bootloader search waits: the port is given back before the process
// ends. RUNNER raises the break and reports the vector and the registers.
TEST_F(DosProgramTest, ABreakWhileWaitingRestoresTheVectorAndTheMask) {
    target_process peer(NEVER_ANSWERING, TCP);
    dos_machine::result r = run("RUNNER -BREAK ERR.TXT HEXPUSH.COM WORKED", peer);
    EXPECT_EQ(r.status, 1);
    std::string start = dos_text(BANNER + "Looking for bootloader - ");
    ASSERT_EQ(r.out.substr(0, start.size()), start) << r.out;

    port_report p;
    ASSERT_TRUE(read_port_report(r.out, &p)) << r.out;
    // At the break the port was open: the vector was the program's and IRQ 4 was unmasked.
    EXPECT_NE(p.break_segment << 16 | p.break_offset, p.before_segment << 16 | p.before_offset);
    EXPECT_EQ(p.break_mask & 0x10, 0u);
    EXPECT_EQ(p.break_mcr, MCR_DTR | MCR_RTS | MCR_OUT2);
    EXPECT_EQ(p.after_segment << 16 | p.after_offset, p.before_segment << 16 | p.before_offset);
    EXPECT_EQ(p.after_mask, p.before_mask | 0x10);
    EXPECT_EQ(p.ier, 0u);
    EXPECT_EQ(p.mcr, 0u);
    EXPECT_EQ(err_of(*pc_), "");
    EXPECT_FALSE(peer.received().empty());
    for (uint8_t b : peer.received())
        EXPECT_EQ(b, 0xEA);
}

// The opt-in words on the PC: --version alone, --timeout ending a search that hears nothing and
// one that hears garble (standard error through RUNNER; the count of bytes heard depends on
// timing), and --progress into a file, which DOS reports as no device: plain lines, one
// at each further tenth of the example's 18 words (blocks of 16, 1 and 1), then the closing line.
TEST_F(DosProgramTest, TheOptInWordsWorkOnDos) {
    dos_machine::result version = pc_->run("HEXPUSH --version", 0);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, dos_text("hexpush " HEXPUSH_VERSION "\n"));

    const struct {
        std::vector<std::string> target;
        std::string heard;
    } searches[] = {
        {NEVER_ANSWERING, advice_lines::SEARCH_HEARD_NOTHING},
        {{"--garble"},
         "Bytes that are no answer came back (# bytes: 9C 1F C6 03 7A F8 31 8E ...): perhaps "
         "another speed; the bootloader's is fixed when it is built, see docs/firmware.md\n"},
    };
    for (const auto& search : searches) {
        target_process peer(search.target, TCP);
        dos_machine::result r = run("RUNNER ERR.TXT HEXPUSH.COM --timeout=1 WORKED", peer);
        EXPECT_EQ(r.status, 1);
        const std::string start = dos_text(BANNER) + "Looking for bootloader - ";
        ASSERT_GT(r.out.size(), start.size() + 2) << r.out;
        EXPECT_EQ(r.out.substr(0, start.size()), start);
        EXPECT_EQ(r.out.find_first_not_of('.', start.size()), r.out.size() - 2) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
        EXPECT_EQ(
            digits_masked(err_of(*pc_)),
            digits_masked(dos_text("No bootloader answered on com1 in 1 s\n" + search.heard)));
    }

    target_process peer(SILENT_TO_TWO_SYNCS, TCP);
    dos_machine::result r = run("HEXPUSH --progress WORKED", peer);
    EXPECT_EQ(r.status, 0);
    const std::string banner = dos_text(BANNER);
    ASSERT_EQ(r.out.compare(0, banner.size(), banner), 0) << r.out;
    std::vector<std::string> lines;
    for (size_t at = banner.size(), end; (end = r.out.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(lines[0], "Looking for bootloader - ... - OK");
    const char* const fixed[] = {"Writing:  88%  16/18 words", "Writing:  94%  17/18 words",
                                 "Writing: 100%  18/18 words"};
    for (int i = 0; i < 3; i++) {
        const std::string& line = lines[1 + i];
        ASSERT_EQ(line.compare(0, strlen(fixed[i]), fixed[i]), 0) << line;
        const std::string rest = digits_masked(line.substr(strlen(fixed[i])));
        EXPECT_TRUE(rest.empty() || rest == "  # words/s  #:# left") << line;
    }
    EXPECT_EQ(digits_masked(lines[4]), "Writing: # words in # blocks, #.# s - OK");
    EXPECT_EQ(lines[4].substr(0, 31), "Writing: 18 words in 3 blocks, ") << lines[4];
    EXPECT_EQ(lines[5], "Activating program... - OK");
    EXPECT_EQ(peer.received(), worked_example::line_bytes());
}

// HEXPUSH_OPTIONS from the program's environment block, set by the shell's SET: its words come
// before the command tail's, which overrides the port; an unknown word names the variable.
TEST_F(DosProgramTest, TheOptionsVariableComesBeforeTheCommandTail) {
    target_process peer(SILENT_TO_TWO_SYNCS, TCP);
    dos_machine::result r =
        run("SET HEXPUSH_OPTIONS=-Pcom2 -DEBUG_MODE=1 --bogus\nHEXPUSH -Pcom1 WORKED", peer);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dos_text(BANNER + "Unknown argument in HEXPUSH_OPTIONS:\"--bogus\"\n" +
                              worked_example::console(1, "com1")));
    EXPECT_EQ(peer.received(), worked_example::line_bytes());

    // Longer than the runtime's copy holds: cut, and refused whole as too long.
    std::string long_text;
    while (long_text.size() < 600)
        long_text += "-D ";
    dos_machine::result refused =
        pc_->run("SET HEXPUSH_OPTIONS=" + long_text + "-Pcom2\nHEXPUSH -DEBUG_MODE=1", 0);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(
        refused.out,
        dos_text(BANNER + "HEXPUSH_OPTIONS ignored: longer than 255 characters or 28 words\n" +
                 "COMn = com1, SPEED = 9600\n" + USAGE));
}

__attribute__((format(printf, 1, 2))) std::string host_format(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// The runtime's conversions as the host's printf makes them, and standard output written out
// whole when a line fills its buffer.
TEST_F(DosProgramTest, RuntimeFormatsAsTheHostsPrintf) {
    dos_machine::result r = pc_->run("FORMATS", 0);
    std::string expected;
#define EXPECT_CASE(format, ...) expected += host_format(format "\n", __VA_ARGS__);
    FORMAT_CASES(EXPECT_CASE)
    for (int i = 0; i < LONG_LINE_LENGTH; i++)
        expected += static_cast<char>('a' + i % 26);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dos_text(expected + "\n"));
}

// The runtime's files for writing: text streams written out whole past their buffer, with CR LF
// line ends, closed at exit when open; a file put in the place of another or of none; and DOS's
// reasons in words when it refuses a file, or the runtime's own when it has no stream left.
TEST_F(DosProgramTest, RuntimeWritesTextFilesAndReplacesThem) {
    pc_->write_file("OLD.TXT", "old\r\n");
    dos_machine::result r = pc_->run("FILEOUT", 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dos_text("close 0\n"
                              "replace 1\n"
                              "close 0\n"
                              "replace 1\n"
                              "remove 0\n"
                              "remove -1: File not found\n"
                              "open NODIR\\X.TXT 0: Path not found\n"
                              "open three 1 1 0: Too many open files\n"
                              "open with a 0: DOS error 12\n"));
    std::string lines;
    char line[64];
    for (int i = 0; i < LINE_COUNT; i++) {
        snprintf(line, sizeof line, LINE_FORMAT "\n", i);
        lines += line;
    }
    EXPECT_EQ(pc_->read_file("OLD.TXT"), dos_text(lines));
    for (const char* gone : {"NEW.TXT", "FRESH.TXT", "C.TXT", "D.TXT"})
        EXPECT_FALSE(pc_->has_file(gone)) << gone;
    EXPECT_EQ(pc_->read_file("A.TXT"), "written out at exit\r\n");
    EXPECT_TRUE(pc_->has_file("B.TXT"));
}

// --read on the PC after a download, from the same chip: a HEX file with CR LF line ends that
// holds the words downloaded, EEPROM and program, and the counts of them on the console.
TEST_F(DosProgramTest, ReadAfterADownloadSavesTheWordsDownloaded) {
    pc_->copy_in(EXAMPLES_DIR "/blink.hex", "BLINK.HEX");
    const word_map expected = readable_words(hex_file_words(EXAMPLES_DIR "/blink.hex"));
    ASSERT_TRUE(expected.begin()->first < 0x2000 && expected.rbegin()->first >= 0x2100);

    target_process peer({"--keep-going"}, TCP);
    ASSERT_NE(peer.port(), 0) << peer.account();
    dos_machine::result load = run_as_session("HEXPUSH -S115200 BLINK.HEX", peer, 1);
    EXPECT_EQ(load.status, 0) << load.out;
    dos_machine::result r = run_as_session("HEXPUSH -S115200 --read=READ.HEX", peer, 2);
    end_sessions(peer, 2);

    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, dos_text(BANNER + read_console(expected, "READ.HEX")));
    const std::string saved = pc_->read_file("READ.HEX");
    expect_crlf_lines(saved);
    EXPECT_EQ(hex_words(saved), expected);
    EXPECT_EQ(readable_words(peer.memory()), expected);
    EXPECT_FALSE(pc_->has_file("READ.$$$"));
}

// --skip-unchanged on the PC, into the firmware's map: the same file again is compared run by run
// by checksums, and only what no checksum can prove goes.
TEST_F(DosProgramTest, SkipUnchangedSendsTheSameFileAgainAsItsFirstBlockAlone) {
    pc_->copy_in(EXAMPLES_DIR "/blink.hex", "BLINK.HEX");
    target_process peer({"--firmware-map", "--keep-going"}, TCP);
    ASSERT_NE(peer.port(), 0) << peer.account();
    dos_machine::result load = run_as_session("HEXPUSH -S115200 BLINK.HEX", peer, 1);
    EXPECT_EQ(load.status, 0) << load.out;
    dos_machine::result again =
        run_as_session("HEXPUSH -S115200 --skip-unchanged BLINK.HEX", peer, 2);
    end_sessions(peer, 2);

    // Of the file's four runs only the configuration word's goes, as no checksum can prove it:
    // one block, which also gives the session the frame that the start command wants.
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out, dos_text(BANNER + "Looking for bootloader - . - OK\n"
                                           "Comparing: ... - 1 of 4 runs to send\n"
                                           "Writing: . - OK\n"
                                           "Activating program... - OK\n"));
}

// --verify on the PC: the identity asked, and left unanswered by the plain target; then the
// worked example read back, a request for each run of consecutive words, between the last block's
// E4 and the run command, after the request that every read-back without the identity opens with.
TEST_F(DosProgramTest, VerifyReadsTheDownloadBackBeforeTheRunCommand) {
    target_process peer(SILENT_TO_TWO_SYNCS, TCP);
    dos_machine::result r = run("HEXPUSH --verify WORKED", peer);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, dos_text(BANNER + "Looking for bootloader - ... - OK\n"
                                       "Writing: ... - OK\n"
                                       "Verifying: .. - OK, 18 words verified\n"
                                       "Activating program... - OK\n"));
    EXPECT_EQ(peer.received(), joined({{0xEA, 0xEA, 0xEA},
                                       unanswered_identity(),
                                       FRAME_1,
                                       FRAME_2,
                                       FRAME_3,
                                       FIRST_READ,
                                       read_request(0x0000, 17),
                                       read_request(0x0107, 1),
                                       RUN}));
    EXPECT_EQ(peer.memory(), worked_example::memory());
}

// The file that --read names is replaced only by a complete read. Read from a chip that holds
// nothing, a file there is replaced by one of the end record alone; from a bootloader that does
// not know the read command (4 requests, a second each, unanswered), it stays as it was, and the
// file that the read was written into beside it is gone. A folder that does not exist ends the
// run before the port is opened, with DOS's reason.
TEST_F(DosProgramTest, ReadReplacesTheFileOnlyOnceComplete) {
    pc_->write_file("READ.HEX", dos_text(worked_example::hex_text()));
    {
        target_process peer({}, TCP);
        dos_machine::result r = run("HEXPUSH -S115200 --read=READ.HEX", peer);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, dos_text(BANNER + read_console({}, "READ.HEX")));
        EXPECT_EQ(pc_->read_file("READ.HEX"), dos_text(":00000001FF\n"));
        EXPECT_FALSE(pc_->has_file("READ.$$$"));
    }

    pc_->write_file("READ.HEX", dos_text(worked_example::hex_text()));
    {
        target_process peer({"--no-read-command"}, TCP);
        dos_machine::result r = run("RUNNER ERR.TXT HEXPUSH.COM -S115200 --read=READ.HEX", peer);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, dos_text(BANNER + "Looking for bootloader - . - OK\n"
                                           "Reading:  - this bootloader cannot read back\n"));
        EXPECT_EQ(err_of(*pc_),
                  dos_text("It does not answer the read command: --verify and --read need "
                           "HEXPUSH's own bootloader, built with the command\n"));
        EXPECT_EQ(peer.received(), joined({SYNC, unanswered_identity(), FIRST_READ, FIRST_READ,
                                           FIRST_READ, FIRST_READ}));
        EXPECT_EQ(pc_->read_file("READ.HEX"), dos_text(worked_example::hex_text()));
        EXPECT_FALSE(pc_->has_file("READ.$$$"));
    }

    dos_machine::result r = pc_->run("RUNNER ERR.TXT HEXPUSH.COM --read=NODIR\\READ.HEX", 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dos_text(BANNER));
    EXPECT_EQ(err_of(*pc_), dos_text("Can't write NODIR\\READ.$$$: Path not found\n"));
}

// --dtr-rts-off on the PC: the modem control register holds OUT2 alone while the search waits, as
// the break shows it, and is cleared at the end; and a download with the word goes as without it.
TEST_F(DosProgramTest, DtrRtsOffHoldsTheModemLinesOffAndTheDownloadGoes) {
    {
        target_process peer(NEVER_ANSWERING, TCP);
        dos_machine::result r = run("RUNNER -BREAK ERR.TXT HEXPUSH.COM --dtr-rts-off WORKED", peer);
        EXPECT_EQ(r.status, 1);
        port_report p;
        ASSERT_TRUE(read_port_report(r.out, &p)) << r.out;
        EXPECT_EQ(p.break_mcr, MCR_OUT2);
        EXPECT_EQ(p.mcr, 0u);
        EXPECT_EQ(err_of(*pc_), "");
    }
    target_process peer(SILENT_TO_TWO_SYNCS, TCP);
    dos_machine::result r = run("HEXPUSH --dtr-rts-off WORKED", peer);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dos_text(BANNER + worked_example::console(0, "com1")));
    EXPECT_EQ(peer.received(), worked_example::line_bytes());
}

// --strict's errors on the PC end the run after the banner, before the port is opened (the PC
// here has no COM1 peer at all), each on standard error with the word it names.
struct strict_case {
    const char* name;
    std::string command;
    std::string err;
};

void PrintTo(const strict_case& c, std::ostream* out) {
    *out << c.name;
}

class DosStrictTest : public DosProgramTest, public testing::WithParamInterface<strict_case> {};

TEST_P(DosStrictTest, EndsTheRunBeforeThePortWithItsError) {
    dos_machine::result r = pc_->run(GetParam().command, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dos_text(BANNER));
    EXPECT_EQ(err_of(*pc_), dos_text(GetParam().err));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DosStrictTest,
    testing::Values(
        strict_case{"UnknownWordWithItsSuggestion",
                    "RUNNER ERR.TXT HEXPUSH.COM --strict --verfy WORKED",
                    "Unknown argument \"--verfy\": did you mean --verify?\n"},
        strict_case{
            "UnknownWordInTheOptionsVariable",
            "SET HEXPUSH_OPTIONS=--timout=5\nRUNNER ERR.TXT HEXPUSH.COM --strict WORKED",
            "Unknown argument \"--timout=5\" in HEXPUSH_OPTIONS: did you mean --timeout=5?\n"},
        strict_case{"SpeedNotInTheTable", "RUNNER ERR.TXT HEXPUSH.COM -S11520 --strict WORKED",
                    "Speed not in the table \"-S11520\": did you mean -S115200?\n"},
        strict_case{"SecondFile", "RUNNER ERR.TXT HEXPUSH.COM --strict WORKED OTHER",
                    "Extra argument \"OTHER\": hexpush takes one HEX file\n"}),
    case_name());

// With --strict, a download of a file that holds a configuration word says once, on standard
// error, that the chip keeps its own; the program's words are written as without it.
TEST_F(DosProgramTest, StrictSaysOnceThatTheConfigurationWordIsNotWritten) {
    pc_->copy_in(EXAMPLES_DIR "/blink.hex", "BLINK.HEX");
    const word_map words = hex_file_words(EXAMPLES_DIR "/blink.hex");
    ASSERT_EQ(words.count(0x2007), 1u);
    target_process peer({}, TCP);
    dos_machine::result r = run("RUNNER ERR.TXT HEXPUSH.COM --strict -S115200 BLINK.HEX", peer);
    EXPECT_EQ(r.status, 0) << r.out;
    char notice[128];
    snprintf(notice, sizeof notice,
             "The configuration word 0x%04X in BLINK.HEX is not written: the chip keeps the one "
             "it was burned with\n",
             words.at(0x2007));
    EXPECT_EQ(err_of(*pc_), dos_text(notice));
    EXPECT_EQ(peer.memory(), words);
}

// HEXPUSH.COM takes --check but has no room for its report: it says so on standard error,
// without the banner, and ends with status 1 without opening the port.
TEST_F(DosProgramTest, CheckSaysItIsNotInThisBuild) {
    dos_machine::result r = pc_->run("RUNNER ERR.TXT HEXPUSH.COM --check WORKED", 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(err_of(*pc_),
              dos_text("--check is not in this build of hexpush: run it on Linux or Windows\n"));
}

// The refusal bytes of our firmware on the PC: the phase's line on standard output, then one line
// of advice on standard error, and nothing more sent after the refused frame.
struct refusal_case {
    const char* name;
    std::vector<std::string> fault;  // the target's option for the refusal
    std::string text;                // after the bootloader search
    std::string advice;
};

void PrintTo(const refusal_case& c, std::ostream* out) {
    *out << c.name;
}

class DosRefusalTest : public DosProgramTest, public testing::WithParamInterface<refusal_case> {};

TEST_P(DosRefusalTest, EndsWithItsLineOfAdviceOnStandardError) {
    target_process peer(GetParam().fault, TCP);
    dos_machine::result r = run("RUNNER ERR.TXT HEXPUSH.COM WORKED", peer);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dos_text(BANNER + "Looking for bootloader - . - OK\n" + GetParam().text));
    EXPECT_EQ(err_of(*pc_), dos_text(GetParam().advice));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DosRefusalTest,
    testing::Values(refusal_case{"CountRefused",
                                 {"--first-reply", "1:F1"},
                                 "Writing: . - data error [F1]\n",
                                 advice_lines::REFUSED_COUNT},
                    refusal_case{"ChecksumRefused",
                                 {"--corrupt", "2"},
                                 "Writing: .. - data error [F2]\n",
                                 advice_lines::REFUSED_CHECKSUM},
                    refusal_case{"WriteFailed",
                                 {"--second-reply", "2:F4"},
                                 "Writing: .. - bad write [F4]\n",
                                 advice_lines::WRITE_FAILED},
                    refusal_case{"IncompleteFrameRefused",
                                 {"--first-reply", "2:F5"},
                                 "Writing: .. - data error [F5]\n",
                                 advice_lines::REFUSED_INCOMPLETE},
                    refusal_case{"StartRefusedForTheSession",
                                 {"--run-reply", "F6"},
                                 "Writing: ... - OK\nActivating program...bad write [F6]\n",
                                 advice_lines::REFUSED_SESSION}),
    case_name());

// The lines of standard output after the banner, without their CR LF.
std::vector<std::string> lines_after_banner(const std::string& out) {
    std::vector<std::string> lines;
    const std::string banner = dos_text(BANNER);
    if (out.compare(0, banner.size(), banner) != 0)
        return lines;
    for (size_t at = banner.size(), end; (end = out.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        lines.push_back(out.substr(at, end - at));
    return lines;
}

// --progress with --verify and with --read on the PC, into a file (plain lines): each phase's
// lines at each further tenth, the rate and time left masked, then its closing line. Figures that
// depend on timing are written '#'.
struct progress_case {
    const char* name;
    std::vector<std::string> target;
    std::string command;
    std::vector<std::string> lines;  // digits_masked past each line's fixed start
};

void PrintTo(const progress_case& c, std::ostream* out) {
    *out << c.name;
}

class DosProgressTest : public DosProgramTest, public testing::WithParamInterface<progress_case> {};

TEST_P(DosProgressTest, ShowsEachPhasesLinesAndItsClosingLine) {
    const progress_case& c = GetParam();
    target_process peer(c.target, TCP);
    dos_machine::result r = run(c.command, peer);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = lines_after_banner(r.out);
    ASSERT_EQ(lines.size(), c.lines.size()) << r.out;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& fixed = c.lines[i];
        // A bar's line may end in the rate and the time left, once enough time was measured.
        const std::string masked = digits_masked(lines[i]);
        const bool bar = fixed.find('%') != std::string::npos;
        if (bar) {
            ASSERT_EQ(lines[i].compare(0, fixed.size(), fixed), 0) << lines[i];
            const std::string rest = digits_masked(lines[i].substr(fixed.size()));
            EXPECT_TRUE(rest.empty() || rest == "  # words/s  #:# left") << lines[i];
        } else {
            EXPECT_EQ(masked, digits_masked(fixed)) << lines[i];
            EXPECT_EQ(lines[i].substr(0, fixed.find('#')), fixed.substr(0, fixed.find('#')))
                << lines[i];
        }
    }
}

std::vector<std::string> read_lines() {
    std::vector<std::string> lines = {"Looking for bootloader - . - OK"};
    const char* const tenths[] = {" 10%  864",  " 20%  1696", " 30%  2560", " 40%  3392",
                                  " 50%  4224", " 60%  5088", " 70%  5920", " 80%  6784",
                                  " 90%  7616", "100%  8448"};
    for (const char* tenth : tenths)
        lines.push_back(std::string("Reading: ") + tenth + "/8448 words");
    lines.push_back("Reading: 8448 words in 264 reads, #.# s - OK");
    lines.push_back("Saved 0 program words and 0 EEPROM bytes to READ.HEX");
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, DosProgressTest,
    testing::Values(progress_case{"Verify",
                                  SILENT_TO_TWO_SYNCS,
                                  "HEXPUSH --progress --verify WORKED",
                                  {"Looking for bootloader - ... - OK",
                                   "Writing:  88%  16/18 words", "Writing:  94%  17/18 words",
                                   "Writing: 100%  18/18 words",
                                   "Writing: 18 words in 3 blocks, #.# s - OK",
                                   "Verifying:  94%  17/18 words", "Verifying: 100%  18/18 words",
                                   "Verifying: 18 words in 2 reads, #.# s - OK, 18 words verified",
                                   "Activating program... - OK"}},
                    progress_case{"Read",
                                  {"--baud", "115200"},
                                  "HEXPUSH --progress -S115200 --read=READ.HEX",
                                  read_lines()}),
    case_name());

}  // namespace
