// The download marker, with the chip held to real time: after a reset the bootloader starts the
// loaded program at the end of its entry window only when the last download was complete. A
// download cut at a block, by a signal to hexpush, by hexpush's line hung up or by a frame that
// the chip refuses, leaves a chip that stays in its bootloader after the window, its program not
// running, until a complete download starts it; a chip that never had a program stays too.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulators/common/event_log.h"
#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

// The firmware's speed: slow enough that a download of the program below takes more than a
// second, so that a cut a few blocks in comes long before its end.
constexpr unsigned long BAUD = 9600;
// The window is about a second from the reset; this is well past it.
constexpr unsigned WINDOW_PASSED_SECONDS = 2;
constexpr double WINDOW_CYCLES = 1.0 * CHIP_CPS;

// examples/blink.hex, which toggles RB0 from its start on, with 256 more program words and every
// EEPROM byte but the marker's two: 36 frames, the program's reset words in the first.
word_map program() {
    word_map words = hex_file_words(BLINK);
    for (uint32_t i = 0; i < 0x100; i++)
        words[0x0100 + i] = static_cast<uint16_t>(0x0A00 + 0x13 * i);
    for (uint32_t i = 0; i < DEFAULT_PART.eeprom_bytes - MARKER_EEPROM_BYTES; i++)
        words[EEPROM_BASE + i] = static_cast<uint16_t>((i * 7 + 3) & 0xFF);
    return words;
}

// The program with a word in the bootloader's region, whose frame comes halfway through the
// download: after the program words, before the configuration word and the EEPROM bytes.
word_map program_with_a_word_in_the_region() {
    word_map words = program();
    words[DEFAULT_PART.boot_start()] = 0x0123;
    return words;
}

enum class first_download { none, complete, cut_by_signal, refused };

struct marker_case {
    const char* name;
    first_download first;
    int signal_number = 0;  // for cut_by_signal: SIGKILL hangs up hexpush's line
    size_t blocks = 0;      // the blocks the chip has written when the signal is sent
};

// The events of kind after the log's last reset.
std::vector<std::string> since_last_reset(const chip_process& chip, const std::string& kind) {
    const std::vector<std::string> log = chip.log();
    const auto reset = std::find(log.rbegin(), log.rend(), "reset");
    return events_of_kind(std::vector<std::string>(reset.base(), log.end()), kind);
}

double cycle_of(const std::string& edge) {
    return std::stod(edge.substr(edge.find(' ')));
}

// Waits until the chip has sent count replies `reply`; false when seconds pass first.
bool wait_for_replies(const chip_process& chip, const std::string& reply, size_t count,
                      double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.005) {
        const std::vector<std::string> sent = chip.events("tx");
        if (static_cast<size_t>(std::count(sent.begin(), sent.end(), reply)) >= count)
            return true;
        usleep(5000);
    }
    return false;
}

class download_then_reset : public testing::TestWithParam<marker_case> {};

TEST_P(download_then_reset, starts_the_program_only_after_a_complete_download) {
    const marker_case& c = GetParam();
    chip_process chip(chip_options(BAUD, {"--watch=rb0", "--real-time"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-marker");
    const std::string file = files.write("program.hex", hex_text_of(program(), 16));

    if (c.first == first_download::complete) {
        const run_result run = download(chip, BAUD, file);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_TRUE(chip.wait_for_events("edge", 1, RUN_SECONDS)) << chip.account();
    } else if (c.first == first_download::cut_by_signal) {
        child_process hexpush(HEXPUSH_BINARY,
                              {"-P" + chip.line(), "-S" + std::to_string(BAUD), file});
        ASSERT_TRUE(wait_for_replies(chip, "E4", c.blocks, RUN_SECONDS)) << chip.account();
        hexpush.signal(c.signal_number);
        ASSERT_TRUE(hexpush.wait(RUN_SECONDS));
        EXPECT_EQ(hexpush.end_signal(), c.signal_number) << hexpush.out() << hexpush.err();
        ASSERT_EQ(session_events(chip, 1, "rx ED").size(), 0u)
            << "the download was complete before the signal came\n"
            << chip.account();
    } else if (c.first == first_download::refused) {
        const run_result run = download(
            chip, BAUD,
            files.write("refused.hex", hex_text_of(program_with_a_word_in_the_region(), 16)));
        ASSERT_EQ(run.status, 1) << run.out << run.err;
        const std::string written = past_search(run);
        EXPECT_EQ(written,
                  std::string("Writing: ") + std::string(20, '.') + " - data error [F3]\n");
    }

    if (c.first == first_download::cut_by_signal || c.first == first_download::refused) {
        // The download wrote words, and neither of the marker's bytes: on the fresh chip the
        // marker was not complete, so there was nothing to clear, and it was never set.
        const std::vector<std::string> writes = session_events(chip, 1, "write");
        EXPECT_FALSE(writes.empty()) << chip.account();
        for (const uint32_t marker : {marker_s(DEFAULT_PART), marker_d(DEFAULT_PART)}) {
            const std::string at = eeprom_write(marker, 0).substr(0, 12);
            EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                                    [&](const std::string& w) { return w.rfind(at, 0) == 0; }),
                      0)
                << at << chip.account();
        }
    }
    ASSERT_TRUE(chip.reset()) << chip.account();
    if (c.first == first_download::complete) {
        // The program starts by itself at the window's end, a window or more after its last
        // edge before the reset. Before that the pin shows one edge at most: the reset itself
        // letting the pin go.
        const size_t before = chip.events("edge").size();
        ASSERT_TRUE(chip.wait_for_events("edge", before + 2, RUN_SECONDS)) << chip.account();
        ASSERT_TRUE(chip.stop()) << chip.account();
        const std::vector<std::string> after = since_last_reset(chip, "edge");
        const std::vector<std::string> all = chip.events("edge");
        ASSERT_GE(after.size(), 2u) << chip.account();
        const double window_end = cycle_of(all[all.size() - after.size() - 1]) + WINDOW_CYCLES;
        const auto in_window = std::count_if(after.begin(), after.end(), [&](const std::string& e) {
            return cycle_of(e) < window_end;
        });
        EXPECT_LE(in_window, 1) << chip.account();
        EXPECT_GE(cycle_of(after.back()), window_end) << chip.account();
        return;
    }

    // The window passes and the bootloader stays: the pin never toggles, and a host finds the
    // bootloader at its first call; the complete download then starts the program.
    sleep(WINDOW_PASSED_SECONDS);
    EXPECT_EQ(chip.events("edge"), std::vector<std::string>()) << chip.account();
    const run_result run = download(chip, BAUD, file);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string written = past_search(run);
    EXPECT_EQ(written, std::string("Writing: ") + std::string(36, '.') +
                           " - OK\nActivating program... - OK\n");
    EXPECT_TRUE(chip.wait_for_events("edge", 2, RUN_SECONDS)) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();

    const std::vector<std::string> log = chip.log();
    const auto run_command = std::find(log.rbegin(), log.rend(), "rx ED");
    const auto first_edge = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("edge ", 0) == 0;
    });
    EXPECT_LT(run_command.base() - 1, first_edge) << chip.account();
    EXPECT_EQ(chip.memory(), after_download(firmware_words(BAUD), program()));
}

INSTANTIATE_TEST_SUITE_P(
    first_downloads, download_then_reset,
    testing::Values(marker_case{"never_loaded", first_download::none},
                    marker_case{"complete", first_download::complete},
                    marker_case{"sigint_after_block_1", first_download::cut_by_signal, SIGINT, 1},
                    marker_case{"sigterm_after_block_6", first_download::cut_by_signal, SIGTERM, 6},
                    marker_case{"hung_up_after_block_3", first_download::cut_by_signal, SIGKILL, 3},
                    marker_case{"refused_halfway", first_download::refused}),
    case_name());

}  // namespace
