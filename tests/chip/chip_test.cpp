// The simulated chip's line, log and dump, with the echo program (echo.asm) in the chip: it
// answers each byte with that byte + 1 and toggles RB0 as each arrives; 00 makes it send a
// count for ever, 01 and 03 make it write its flash and its EEPROM first.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/echo_program.h"
#include "tests/support/case_names.h"
#include "tests/support/chip_process.h"

namespace {

using case_printer::operator<<;

constexpr double CPS = 20e6 / 4;  // the chip's instruction cycles per second at 20 MHz

double cycle_of(const std::string& edge) {
    return std::stod(edge.substr(edge.find(' ')));
}
constexpr uint8_t STREAM = 0x00, WRITE_FLASH = 0x01, WRITE_EEPROM = 0x03;

std::vector<uint8_t> plus_one(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> answers;
    for (uint8_t b : bytes)
        answers.push_back(static_cast<uint8_t>(b + 1));
    return answers;
}

const std::vector<uint8_t> kBytes = {0x41, 0x55, 0xAA, 0x7F, 0x80, 0xFE, 0x10, 0xC3};

struct line_case {
    const char* name;
    unsigned long chip_baud;  // the speed the chip's program is built for
    unsigned long host_baud;
    unsigned stop_bits;
    unsigned long mhz = 20;  // the chip's clock (--clock), and the program's
};

// Host and chip at the same speed: every byte goes through and back, 115200 against the chip's
// true 113636 (1.4 % slow) too; the edges of RB0 come one frame apart, and a frame is as long as
// the host's speed and stop bits make it, in cycles of the chip's clock (a program built for 4 MHz
// talks at its speed only on a chip at 4 MHz).
class matching_line : public testing::TestWithParam<line_case> {};

TEST_P(matching_line, carries_bytes_both_ways_at_the_hosts_frame) {
    const line_case& c = GetParam();
    chip_process chip({echo_firmware(c.chip_baud, c.mhz), "--watch=rb0",
                       "--clock=" + std::to_string(c.mhz * 1000000)});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), c.host_baud, c.stop_bits);
        ASSERT_TRUE(host.is_open());
        host.send(kBytes);
        EXPECT_EQ(host.receive(kBytes.size(), 10.0), plus_one(kBytes));
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.received(), kBytes) << chip.account();
    EXPECT_EQ(chip.sent(), plus_one(kBytes));

    // The host's bytes go out back to back: RB0's edges are a frame apart.
    const std::vector<std::string> edges = chip.events("edge");
    ASSERT_EQ(edges.size(), kBytes.size()) << chip.account();
    const double frame = (cycle_of(edges.back()) - cycle_of(edges.front())) / (edges.size() - 1);
    const double expected = (1 + 8 + c.stop_bits) * (c.mhz * 1e6 / 4) / c.host_baud;
    EXPECT_NEAR(frame, expected, expected * 0.005) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(speeds, matching_line,
                         testing::Values(line_case{"at_9600", 9600, 9600, 1},
                                         line_case{"at_9600_two_stop_bits", 9600, 9600, 2},
                                         line_case{"at_115200", 115200, 115200, 1},
                                         line_case{"at_115200_two_stop_bits", 115200, 115200, 2},
                                         line_case{"at_9600_4mhz", 9600, 9600, 1, 4}),
                         case_name());

// A host at another speed than the chip's: what comes back is not the answer.
class wrong_speed : public testing::TestWithParam<line_case> {};

TEST_P(wrong_speed, gives_garbage) {
    const line_case& c = GetParam();
    chip_process chip({echo_firmware(c.chip_baud)});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), c.host_baud, c.stop_bits);
        host.send(kBytes);
        EXPECT_NE(host.drain(0.5, 5.0), plus_one(kBytes));
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_NE(chip.received(), std::vector<uint8_t>()) << "the host's bytes never left";
}

INSTANTIATE_TEST_SUITE_P(speeds, wrong_speed,
                         testing::Values(line_case{"host_faster", 9600, 19200, 1},
                                         line_case{"host_slower", 9600, 4800, 1},
                                         line_case{"host_at_57600", 115200, 57600, 1}),
                         case_name());

// A pause in the host's writing lasts as long for the chip, although the simulation runs several
// times faster than real time otherwise: two bytes written 100 ms apart arrive at most a little
// more than the pause apart in simulated time (and not much less, unless the simulation cannot
// keep up with real time at all).
TEST(pacing, a_pause_of_the_host_lasts_as_long_for_the_chip) {
    chip_process chip({echo_firmware(9600), "--watch=rb0"});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    double pause = 0;
    {
        chip_host host(chip.line(), 9600);
        const auto before = std::chrono::steady_clock::now();
        host.send({0x41});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host.send({0x42});
        pause = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        EXPECT_EQ(host.receive(2, 10.0), (std::vector<uint8_t>{0x42, 0x43}));
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    const std::vector<std::string> edges = chip.events("edge");
    ASSERT_EQ(edges.size(), 2u) << chip.account();
    const double simulated = (cycle_of(edges[1]) - cycle_of(edges[0])) / CPS;
    EXPECT_LE(simulated, pause + 0.01) << "pause " << pause;
    EXPECT_GE(simulated, pause / 2) << "pause " << pause;
}

TEST(flip, changes_the_chosen_bits_of_the_chosen_byte_only) {
    chip_process chip({echo_firmware(9600), "--flip=2:0x90"});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        host.send({0x41, 0x42, 0x43});
        EXPECT_EQ(host.receive(3, 10.0), (std::vector<uint8_t>{0x42, 0xD3, 0x44}));
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.events("flip"), std::vector<std::string>{"2 42->D2"});
    EXPECT_EQ(chip.received(), (std::vector<uint8_t>{0x41, 0x42, 0x43}));
}

TEST(dump, holds_the_firmware_and_the_chips_own_writes) {
    chip_process chip({echo_firmware(9600)});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        host.send({WRITE_FLASH, WRITE_EEPROM});
        EXPECT_EQ(host.receive(2, 10.0), plus_one({WRITE_FLASH, WRITE_EEPROM}));
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.events("write"),
              (std::vector<std::string>{"program 0800 1234", "eeprom 2110 A5"}));

    word_map expected = echo_words(9600);
    expected[0x0800] = 0x1234;
    expected[0x2110] = 0xA5;
    EXPECT_EQ(chip.memory(), expected);
}

TEST(watch, logs_every_edge_of_the_pin) {
    chip_process chip({echo_firmware(9600), "--watch=rb0"});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        for (uint8_t b : {0x30, 0x31, 0x32}) {
            host.send({b});
            EXPECT_EQ(host.receive(1, 10.0), std::vector<uint8_t>{static_cast<uint8_t>(b + 1)});
        }
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    const std::vector<std::string> edges = chip.events("edge");
    ASSERT_EQ(edges.size(), 3u) << chip.account();
    for (const std::string& e : edges)
        EXPECT_EQ(e.rfind("rb0 ", 0), 0u) << e;
}

// Watching one of the line's own pins leaves the line as it was: the byte still goes both ways,
// and its start and data bits show as edges of that pin.
class watch_line_pin : public testing::TestWithParam<std::string> {};

TEST_P(watch_line_pin, keeps_the_line_working) {
    chip_process chip({echo_firmware(9600), "--watch=" + GetParam()});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        host.send({0x55});
        EXPECT_EQ(host.receive(1, 10.0), std::vector<uint8_t>{0x56}) << chip.account();
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    const std::vector<std::string> edges = chip.events("edge");
    ASSERT_GE(edges.size(), 2u) << chip.account();
    for (const std::string& e : edges)
        EXPECT_EQ(e.rfind(GetParam() + " ", 0), 0u) << e;
}

INSTANTIATE_TEST_SUITE_P(pins, watch_line_pin, testing::Values("rc6", "rc7"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// A chip that keeps talking while no host has the line open: its bytes are dropped, not kept
// for the next host. In real time the chip sends 960 bytes a second at 9600 baud.
TEST(no_host, the_chips_bytes_are_dropped_not_kept) {
    chip_process chip({echo_firmware(9600), "--real-time"});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        host.send({STREAM});
        EXPECT_EQ(host.receive(10, 5.0).size(), 10u);
    }
    sleep(1);
    {
        chip_host host(chip.line(), 9600);
        // What waited for this host: a few bytes at most; a second's worth is 960.
        EXPECT_LT(host.receive(4096, 0.1).size(), 300u);
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    const std::vector<std::string> dropped = chip.events("dropped");
    ASSERT_FALSE(dropped.empty()) << chip.account();
    EXPECT_GT(std::stoul(dropped.front()), 500u) << chip.account();
}

TEST(reset, on_request_the_chip_starts_again) {
    chip_process chip({echo_firmware(9600)});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), 9600);
    host.send({STREAM});
    EXPECT_EQ(host.receive(10, 5.0).size(), 10u);
    ASSERT_TRUE(chip.reset()) << chip.account();
    host.drain(0.05, 2.0);
    host.send({0x41});
    EXPECT_EQ(host.receive(10, 0.5), std::vector<uint8_t>{0x42});
    host.close_line();
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.events("reset").size(), 1u);
}

struct attach_case {
    const char* name;
    bool reset_on_attach;
};

class attach : public testing::TestWithParam<attach_case> {};

// A host that opens the line again finds the chip where it was, or, with --reset-on-attach,
// the chip reset.
TEST_P(attach, resets_the_chip_only_when_asked) {
    const bool resets = GetParam().reset_on_attach;
    std::vector<std::string> options = {echo_firmware(9600)};
    if (resets)
        options.push_back("--reset-on-attach");
    chip_process chip(options);
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        host.send({STREAM});
        EXPECT_EQ(host.receive(10, 5.0).size(), 10u);
    }
    {
        // Bytes that the kernel still had on their way to the first host may come first.
        chip_host host(chip.line(), 9600);
        const std::vector<uint8_t> waiting = host.drain(0.2, 2.0);
        if (resets) {
            host.send({0x41});
            EXPECT_EQ(host.drain(0.2, 5.0), std::vector<uint8_t>{0x42});
        } else {
            EXPECT_GT(waiting.size(), 100u) << "the chip stopped talking";
        }
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.events("attach").size(), 2u) << chip.account();
    EXPECT_EQ(chip.events("reset").size(), resets ? 2u : 0u) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(hosts, attach,
                         testing::Values(attach_case{"kept", false},
                                         attach_case{"reset_on_attach", true}),
                         case_name());

}  // namespace
