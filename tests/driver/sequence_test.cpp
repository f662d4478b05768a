// The download sequence on the machine double: the banner, the ending without a file word, and
// the order of port, bootloader and HEX file with the port put back at every ending.
#include "driver/sequence.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/version.h"
#include "protocol/codes.h"
#include "tests/support/capture.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"

namespace {

namespace fs = std::filesystem;
using machine_double::machine;
using machine_double::port_access;

const std::string USAGE = "Usage:\n\tHEXPUSH [-Sbaud_rate] [-PCOMn] [-DEBUG_MODE={1,2}] FILE.HEX\n";

struct run_result {
    captured_output output;
    int status = -1;
};

run_result run_with(const std::vector<std::string>& words) {
    std::vector<std::string> text = {"hexpush"};
    text.insert(text.end(), words.begin(), words.end());
    std::vector<char*> list;
    for (std::string& w : text)
        list.push_back(w.data());
    list.push_back(nullptr);
    run_result r;
    r.output = capture([&] { run_download(list.data()); }, &r.status);
    return r;
}

// Checks the banner at the start of out (title, notice, bootloader line, empty line) and returns
// what follows it.
std::string after_banner(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (lines.size() < 4) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "no complete banner in: " << out;
            return out;
        }
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(lines[0], "HEXPUSH " HEXPUSH_VERSION " FOR PIC16F87x");
    EXPECT_NE(lines[1], "");
    EXPECT_NE(lines[2], "");
    EXPECT_EQ(lines[3], "");
    return out.substr(start);
}

// Plays the bootloader on the double: answers each sync, each complete block frame and the run
// command once it has been sent. on_sync runs just before the sync is answered.
void answer_as_bootloader(std::function<void()> on_sync = nullptr) {
    auto seen = std::make_shared<size_t>(0);
    machine().on_wait = [seen, on_sync] {
        const std::vector<uint8_t>& sent = machine().sent;
        while (*seen < sent.size()) {
            uint8_t code = sent[*seen];
            if (code == CMD_WRITE) {
                if (sent.size() < *seen + 4 || sent.size() < *seen + 5 + sent[*seen + 3])
                    return;
                *seen += 5 + sent[*seen + 3];
                machine_double::receive({REPLY_DATA_OK, REPLY_DONE});
                continue;
            }
            *seen += 1;
            if (code == CMD_SYNC) {
                if (on_sync)
                    on_sync();
                machine_double::receive({REPLY_SYNC});
            } else if (code == CMD_RUN) {
                machine_double::receive({REPLY_DONE});
            }
        }
    };
}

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
        dir_ = fs::temp_directory_path() /
               ("hexpush-driver-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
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
    std::string path = (dir_ / "absent.hex").string();
    // Noise on the line from before the run, discarded before the search; taken as a reply, it
    // would cost a second sync and a second dot.
    machine_double::receive({0x55, 0x55});
    answer_as_bootloader();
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
    std::string path = (dir_ / "prog.hex").string();
    // The file exists only from the bootloader's answer on: read earlier, it would not open.
    answer_as_bootloader([&] { std::ofstream(path) << ":04000000831205283A\n:00000001FF\n"; });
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

}  // namespace
