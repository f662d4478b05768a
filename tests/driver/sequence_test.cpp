// The download sequence on the machine double: the banner, the ending without a file word, and
// the order of port, bootloader and HEX file with the port put back at every ending, and the
// ending when the line cannot be attached.
#include "driver/sequence.h"

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/version.h"
#include "protocol/codes.h"
#include "serial/ending.h"
#include "tests/support/banner.h"
#include "tests/support/capture.h"
#include "tests/support/download_run.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_peer.h"

namespace {

using machine_double::machine;
using machine_double::port_access;

// The UART at index uart (0: COM1, 1: COM2) was hooked and is back as it was found, its vector
// restored by the last access of the run.
void expect_port_restored(int uart, uint8_t mask_bit, uint8_t vector) {
    EXPECT_EQ(machine().ier[uart], 0);
    EXPECT_EQ(machine().mcr[uart], 0);
    EXPECT_TRUE(machine().pic_mask & mask_bit);
    EXPECT_EQ(machine().vectors[vector], machine_double::bios_vector(vector));
    ASSERT_FALSE(machine().log.empty());
    EXPECT_EQ(machine().log.back(),
              (port_access{port_access::exchange, vector, machine_double::bios_vector(vector)}))
        << machine_double::describe(machine().log.back());
}

class DownloadTest : public testing::Test {
  protected:
    void SetUp() override {
        reset_program_state();
        peer_.attach();
    }

    scratch_folder dir_{"driver"};
    scripted_peer peer_;
};

TEST_F(DownloadTest, WithoutFileWordShowsUsageAndLeavesThePortAlone) {
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::string before_usage;  // standard output between the banner and the usage text
    } cases[] = {
        {"empty command line", {}, ""},
        {"level 1 shows the defaults", {"-DEBUG_MODE=1"}, "COMn = com1, SPEED = 9600\n"},
        {"level 2 shows no settings", {"-DEBUG_MODE=2"}, ""},
        {"settings shown as typed",
         {"-DEBUG_MODE=1", "-Sfast", "-PCOM2"},
         "COMn = COM2, SPEED = fast\n"},
        {"empty speed text", {"-DEBUG_MODE=2", "-S", "-DEBUG_MODE=1"}, "COMn = com1, SPEED = \n"},
        {"unknown option", {"-x"}, "Unknown argument :\"-x\"\n"},
        {"unknown option before the settings line",
         {"-DEBUG_MODE=1", "-q"},
         "Unknown argument :\"-q\"\nCOMn = com1, SPEED = 9600\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        run_result r = run_with(c.words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(after_banner(r.output.out), c.before_usage + USAGE);
        EXPECT_EQ(r.output.err, "No hex file specified\n");
        EXPECT_TRUE(machine().log.empty()) << machine().log.size() << " port accesses";
        EXPECT_EQ(machine().attached_text, "");
    }
}

TEST_F(DownloadTest, MissingFileIsReportedOnceTheBootloaderHasAnswered) {
    std::string path = dir_.file("absent.hex");
    // Noise on the line from before the run, discarded before the search; taken as a reply, it
    // would cost a second sync and a second dot.
    machine_double::receive({0x55, 0x55});
    run_result r = run_with({path, "extra.hex"});

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(after_banner(r.output.out),
              "Extra argument ignored: \"extra.hex\"\n"
              "Looking for bootloader - . - OK\n");
    EXPECT_EQ(r.output.err, "Can't open hex file: " + path + "\n");
    EXPECT_EQ(machine().sent, std::vector<uint8_t>{CMD_SYNC});
    expect_port_restored(0, 0x10, 0x0C);
}

TEST_F(DownloadTest, CompleteDownloadReadsTheFileBetweenTheAnswerAndTheFirstBlock) {
    std::string path = dir_.file("prog.hex");
    // The file exists only from the bootloader's answer on: read earlier, it would not open.
    peer_.on_sync = [&] { dir_.write("prog.hex", ":04000000831205283A\n:00000001FF\n"); };
    run_result r = run_with({"-S115200", "-Pcom2", path});

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(after_banner(r.output.out),
              "Looking for bootloader - . - OK\n"
              "Writing: . - OK\n"
              "Activating program... - OK\n");
    EXPECT_EQ(r.output.err, "");
    const std::vector<uint8_t> frame = {CMD_WRITE, 0x00, 0x00, 0x04, 0xC2, 0x12, 0x83, 0x28, 0x05};
    std::vector<uint8_t> expected = {CMD_SYNC};
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.push_back(CMD_RUN);
    EXPECT_EQ(machine().sent, expected);

    // The speed text 115200 reaches the port as the divisor 1 on COM2.
    EXPECT_EQ(machine().attached_text, "com2");
    const std::vector<port_access>& log = machine().log;
    auto latch = std::find(log.begin(), log.end(), port_access{port_access::write, 0x2FB, 0x80});
    ASSERT_NE(latch, log.end());
    ASSERT_NE(latch + 1, log.end());
    EXPECT_EQ(latch[1], (port_access{port_access::write, 0x2F8, 0x01}));
    expect_port_restored(1, 0x08, 0x0B);
}

TEST_F(DownloadTest, AFailedAttachEndsTheRunBeforeAnyPortAccess) {
    const struct {
        const char* name;
        std::vector<std::string> words;
        uint16_t base;  // the UART that the run asked for
    } cases[] = {
        {"default port", {}, 0x3F8},
        {"second port", {"-PCOM2"}, 0x2F8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        machine().attach_result = 0;
        peer_.attach();
        std::vector<std::string> words = c.words;
        words.push_back(dir_.file("absent.hex"));
        run_result r = run_with(words);

        EXPECT_EQ(r.status, 1);
        // The machine printed the reason; the program adds nothing and never reads the file.
        EXPECT_EQ(after_banner(r.output.out), "");
        EXPECT_EQ(r.output.err, "");
        EXPECT_EQ(machine().log, (std::vector<port_access>{{port_access::attach, c.base, 0}}));
        EXPECT_TRUE(machine().sent.empty());

        // The break routine was set for the attach, and with the port never opened it touches
        // nothing.
        EXPECT_EQ(machine().on_break, &restore_port_for_ending);
        machine().on_break();
        EXPECT_EQ(machine().log.size(), 1u);
    }
}

// --help and --version answer alone, the first of them on the line winning: no banner, no
// message for the other words, no port touched.
TEST_F(DownloadTest, HelpAndVersionAnswerAloneWithStatus0) {
    const std::string version = "hexpush " HEXPUSH_VERSION "\n";
    const struct {
        const char* name;
        std::vector<std::string> words;
        bool help;
    } cases[] = {
        {"help", {"--help"}, true},
        {"help among other words", {"-x", "-Pcom2", "--help", "prog", "extra"}, true},
        {"version", {"--version"}, false},
        {"version before help", {"-DEBUG_MODE=1", "--version", "--help"}, false},
        {"help before version", {"--help", "--version"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        run_result r = run_with(c.words);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output.err, "");
        EXPECT_TRUE(machine().log.empty()) << machine().log.size() << " port accesses";
        EXPECT_EQ(machine().attached_text, "");
        if (!c.help) {
            EXPECT_EQ(r.output.out, version);
            continue;
        }
        ASSERT_EQ(r.output.out.compare(0, USAGE.size(), USAGE), 0) << r.output.out;
        for (const char* option :
             {"-Sbaud_rate", "-PCOMn", "-DEBUG_MODE=1", "-DEBUG_MODE=2", "--timeout=SECONDS",
              "--progress", "--reset=dtr, --reset=rts", "--dtr-rts-off", "--help", "--version"}) {
            // The option opens a line of its own, followed by a blank or a comma.
            size_t at = r.output.out.find(std::string("\n  ") + option);
            size_t after = at + 3 + strlen(option);
            EXPECT_TRUE(at != std::string::npos && after < r.output.out.size() &&
                        (r.output.out[after] == ' ' || r.output.out[after] == ','))
                << option << " has no line in\n"
                << r.output.out;
        }
    }
}

// The limit reaches the search with the port text as typed; the run ends through the ending
// routine, before the file is read.
TEST_F(DownloadTest, TimeoutEndsASilentSearchWithThePortPutBack) {
    peer_.sync_answers = std::vector<peer_answer>(100);
    run_result r = run_with({"--timeout=1", "-PCOM2", dir_.file("absent.hex")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(after_banner(r.output.out), "Looking for bootloader - ..........\n");
    EXPECT_EQ(r.output.err,
              "No bootloader answered on COM2 in 1 s\n"
              "Nothing came back: check the wiring, the port, the speed and the board's power\n"
              "After a download that ended well the board runs its program, which answers "
              "nothing: reset it while hexpush calls; a bootloader built for another crystal "
              "answers nothing either\n");
    expect_port_restored(1, 0x08, 0x0B);
}

// With --dtr-rts-off both lines are off at every wait of the search and at the end; the run that
// gives up ends with the port open, so the transmit FIFO is cleared before the port is closed.
TEST_F(DownloadTest, HeldLinesStayOffAndAGiveUpDropsTheQueuedOutput) {
    peer_.sync_answers = std::vector<peer_answer>(100);
    std::vector<uint8_t> mcr_at_waits;
    machine().on_wait = [&] { mcr_at_waits.push_back(machine().mcr[1]); };
    run_result r = run_with({"--dtr-rts-off", "--timeout=1", "-PCOM2", dir_.file("absent.hex")});
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(mcr_at_waits.empty());
    EXPECT_EQ(mcr_at_waits, std::vector<uint8_t>(mcr_at_waits.size(), 0x08));
    const std::vector<port_access>& log = machine().log;
    const port_access clear = {port_access::write, 0x2FA, 0x05};
    const port_access lines_off = {port_access::write, 0x2FC, 0x00};
    auto cleared = std::find(log.begin(), log.end(), clear);
    ASSERT_NE(cleared, log.end());
    EXPECT_NE(std::find(cleared, log.end(), lines_off), log.end());
    expect_port_restored(1, 0x08, 0x0B);
}

// The pulse comes after the port is programmed and before the receive ring is emptied for the
// search, so that what the board sends while it resets is discarded.
TEST_F(DownloadTest, ResetPulseComesJustBeforeTheSearch) {
    const struct {
        const char* word;
        uint8_t inactive;
    } cases[] = {{"--reset=dtr", 0x0A}, {"--reset=rts", 0x09}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        reset_program_state();
        scripted_peer peer;
        peer.attach();
        // Left by the board's reset: discarded with the flush, or it would cost a second sync.
        machine().on_wait = [] {
            if (machine().tick == 1)
                machine_double::receive({0x00});
        };
        run_result r = run_with({c.word, dir_.file("absent.hex")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(after_banner(r.output.out), "Looking for bootloader - . - OK\n");
        const std::vector<port_access>& log = machine().log;
        auto mcr_writes = [&](uint8_t value) {
            std::vector<size_t> at;
            for (size_t i = 0; i < log.size(); i++) {
                if (log[i] == port_access{port_access::write, 0x3FC, value})
                    at.push_back(i);
            }
            return at;
        };
        auto sync = std::find(log.begin(), log.end(), port_access{port_access::write, 0x3F8, 0xEA});
        ASSERT_NE(sync, log.end());
        const size_t first_sync = static_cast<size_t>(sync - log.begin());
        std::vector<size_t> up = mcr_writes(0x0B);
        std::vector<size_t> down = mcr_writes(c.inactive);
        ASSERT_EQ(up.size(), 2u);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_LT(up[0], down[0]);
        EXPECT_LT(down[0], up[1]);
        EXPECT_LT(up[1], first_sync);
        EXPECT_EQ(machine().sent, std::vector<uint8_t>{CMD_SYNC});
    }
}

// --progress chooses the redrawn line on a terminal and plain lines otherwise.
TEST_F(DownloadTest, ProgressFollowsWhetherTheOutputIsATerminal) {
    const std::string closing = "Writing: 2 words in 1 blocks, 0.0 s - OK\n";
    const struct {
        bool terminal;
        std::string write_phase;
    } cases[] = {
        {false, "Writing: 100%  2/2 words  36 words/s  0:00 left\n" + closing},
        {true,
         "\rWriting: [--------------------]   0%  0/2 words"
         "\rWriting: [####################] 100%  2/2 words  36 words/s  0:00 left\n" +
             closing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        reset_program_state();
        scripted_peer peer;
        peer.attach();
        machine().output_terminal = c.terminal;
        dir_.write("prog.hex", ":04000000831205283A\n:00000001FF\n");
        run_result r = run_with({"--progress", dir_.file("prog.hex")});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(after_banner(r.output.out), "Looking for bootloader - . - OK\n" + c.write_phase +
                                                  "Activating program... - OK\n");
    }
}

}  // namespace
