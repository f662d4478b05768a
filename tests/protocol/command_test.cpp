// Command bytes and the reply wait: one-second attempts, cycles of 51, "No response" and the
// retransmission of the last command byte.
#include "protocol/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/settings.h"
#include "serial/byte_io.h"
#include "serial/port.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/com1_start.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/repeated.h"

using machine_double::machine;

namespace {

class CommandTest : public testing::Test {
  protected:
    void SetUp() override { start_on_com1(); }
};

TEST_F(CommandTest, SendCommandByteRemembersEachByteBeforeSendingIt) {
    std::vector<uint8_t> remembered_at_send;
    machine().on_send = [&](uint8_t) { remembered_at_send.push_back(last_sent); };
    send_command_byte(0xEA);
    send_command_byte(0x00);
    send_command_byte(0xE3);
    EXPECT_EQ(machine().sent, (std::vector<uint8_t>{0xEA, 0x00, 0xE3}));
    EXPECT_EQ(remembered_at_send, machine().sent);
    EXPECT_EQ(last_sent, 0xE3);
}

struct reply_case {
    int arrival_tick;  // -1: already in the ring when the wait begins
    uint8_t reply;
    int silent_cycles;  // cycles that end in "No response" and a retransmission
};

std::string name_of(const reply_case& c) {
    return (c.arrival_tick < 0 ? std::string("Waiting")
                               : "AtTick" + std::to_string(c.arrival_tick)) +
           "Reply" + hex_part(c.reply);
}

void PrintTo(const reply_case& c, std::ostream* os) {
    *os << name_of(c);
}

class WaitReplyTest : public CommandTest, public testing::WithParamInterface<reply_case> {};

// A cycle is 51 attempts of 18 ticks: 918 ticks from the start of the wait or a retransmission.
TEST_P(WaitReplyTest, ReturnsTheFirstByteAndResendsOncePerSilentCycle) {
    const reply_case& c = GetParam();
    send_command_byte(0x72);
    if (c.arrival_tick < 0)
        machine_double::receive({c.reply});
    else
        machine_double::receive_at(static_cast<uint32_t>(c.arrival_tick), c.reply);
    timed_out = 1;

    uint8_t got = 0xFF;
    captured_output out = capture([&got] { got = wait_reply(); });
    EXPECT_EQ(got, c.reply);
    EXPECT_EQ(timed_out, 0);
    EXPECT_EQ(machine().tick, static_cast<uint32_t>(c.arrival_tick < 0 ? 0 : c.arrival_tick));
    EXPECT_EQ(out.out, repeated("No response\n", c.silent_cycles));
    EXPECT_EQ(machine().sent, std::vector<uint8_t>(1 + c.silent_cycles, 0x72));
    EXPECT_EQ(last_sent, 0x72);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, WaitReplyTest,
                         testing::Values(reply_case{-1, 0xE7, 0},   // waiting before the wait began
                                         reply_case{-1, 0x00, 0},   // a zero is a reply
                                         reply_case{1, 0x00, 0},    //
                                         reply_case{17, 0xE4, 0},   // first attempt, last tick
                                         reply_case{901, 0xE7, 0},  // 51st attempt, first tick
                                         reply_case{918, 0xE7, 0},  // 51st attempt, last tick
                                         reply_case{919, 0xE7,
                                                    1},  // first attempt after the retransmission
                                         reply_case{1836, 0x00, 1},  // end of the second cycle
                                         reply_case{1837, 0xE4, 2},  //
                                         reply_case{2755, 0xE4, 3}),
                         named_by_function());

TEST_F(CommandTest, RetransmissionShowsInTheTraceAtLevel2) {
    set_diagnostic_level(2);
    captured_output out = capture([] {
        send_command_byte(0xED);
        machine_double::receive_at(919, 0xE4);
        EXPECT_EQ(wait_reply(), 0xE4);
    });
    EXPECT_EQ(out.out, "[ED] " + repeated("{t} ", 51) + "No response\n[ED] {E4} ");
}

}  // namespace
