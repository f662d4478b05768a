// Timed byte I/O: polled sending, the tick-counted receive, the keyboard look, flushing, the trace.
#include "serial/byte_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/settings.h"
#include "serial/port.h"
#include "serial/ticks.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/machine_double.h"
#include "tests/support/port_log.h"
#include "tests/support/program_state.h"

using machine_double::machine;
using machine_double::port_access;

namespace {

constexpr auto W = port_access::write;
constexpr auto R = port_access::read;
constexpr auto D = port_access::disable;
constexpr auto E = port_access::enable;

// Writes text straight to the standard output descriptor, past stdio's buffer, so that it lands in
// the captured output after exactly what the program had flushed by then.
void mark(const std::string& text) {
    ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    EXPECT_EQ(n, static_cast<ssize_t>(text.size()));
}

class ByteIoTest : public testing::Test {
  protected:
    void SetUp() override { open("com1"); }

    void open(const char* port_text) {
        reset_program_state();
        port_open(port_text, 9600);
        machine().log.clear();
    }

    static uint32_t ticks_since(uint32_t start) { return machine().tick - start; }
};

struct send_case {
    const char* name;
    const char* port_text;
    uint16_t base;
    int busy_reads;
    uint8_t byte;
};

void PrintTo(const send_case& c, std::ostream* os) {
    *os << c.name;
}

class SendByteTest : public ByteIoTest, public testing::WithParamInterface<send_case> {};

TEST_P(SendByteTest, WaitsForAnEmptyTransmitterThenWritesThr) {
    const send_case& c = GetParam();
    open(c.port_text);
    machine().lsr_busy_reads = c.busy_reads;
    send_byte(c.byte);

    const uint16_t lsr = static_cast<uint16_t>(c.base + 5);
    std::vector<port_access> want(c.busy_reads, port_access{R, lsr, 0x00});
    want.push_back({R, lsr, 0x60});
    want.push_back({W, c.base, c.byte});
    expect_port_log(want);
    EXPECT_EQ(machine().sent, std::vector<uint8_t>{c.byte});
}

INSTANTIATE_TEST_SUITE_P(Ports, SendByteTest,
                         testing::Values(send_case{"Com1TransmitterEmpty", "com1", 0x3F8, 0, 0xEA},
                                         send_case{"Com1ThreeBusyReads", "com1", 0x3F8, 3, 0x00},
                                         send_case{"Com2TwoBusyReads", "com2", 0x2F8, 2, 0xFF}),
                         case_name());

struct trace_case {
    const char* name;
    int level;
    const char* output;
};

void PrintTo(const trace_case& c, std::ostream* os) {
    *os << c.name;
}

class TraceTest : public ByteIoTest, public testing::WithParamInterface<trace_case> {};

// Each byte that reaches THR is marked in the output as <XX>, showing what was on the console
// when it went out.
TEST_P(TraceTest, ShowsEachEventAtLevel2Only) {
    set_diagnostic_level(static_cast<int16_t>(GetParam().level));
    machine().on_send = [](uint8_t b) {
        char text[8];
        snprintf(text, sizeof text, "<%2.2X>", b);
        mark(text);
    };
    captured_output got = capture([] {
        machine().lsr_busy_reads = 2;
        send_byte(0xEA);
        machine_double::receive({0xEB});
        EXPECT_EQ(receive_byte(2), 0xEB);
        EXPECT_EQ(receive_byte(2), 0x00);
        EXPECT_EQ(timed_out, 1);
        flush_receive();
    });
    EXPECT_EQ(got.out, GetParam().output);
    EXPECT_EQ(got.err, "");
}

INSTANTIATE_TEST_SUITE_P(Levels, TraceTest,
                         testing::Values(trace_case{"Level0", 0, "<EA>"},
                                         trace_case{"Level1", 1, "<EA>"},
                                         trace_case{"Level2", 2, "[EA] <EA>{EB} {t} {cflush} "}),
                         case_name());

class WaitingByteTest : public ByteIoTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(WaitingByteTest, IsReturnedAtOnce) {
    machine_double::receive({0x5A});
    timed_out = 1;
    EXPECT_EQ(receive_byte(GetParam()), 0x5A);
    EXPECT_EQ(timed_out, 0);
    EXPECT_EQ(machine().waits, 0);
    EXPECT_EQ(machine().tick, 0u);
}

INSTANTIATE_TEST_SUITE_P(Limits, WaitingByteTest, testing::Values(0, 1, 2, 18),
                         testing::PrintToStringParamName());

TEST_F(ByteIoTest, OnlyTimedOutTellsAReceivedZeroFromATimeOut) {
    machine_double::receive_at(1, 0x00);
    timed_out = 1;
    EXPECT_EQ(receive_byte(2), 0x00);
    EXPECT_EQ(timed_out, 0);

    EXPECT_EQ(receive_byte(2), 0x00);
    EXPECT_EQ(timed_out, 1);
}

struct wait_case {
    uint32_t start_tick;
    uint16_t limit;
};

std::string name_of(const wait_case& c) {
    return "FromTick" + std::to_string(c.start_tick) + "For" + std::to_string(c.limit);
}

void PrintTo(const wait_case& c, std::ostream* os) {
    *os << name_of(c);
}

class TimedWaitTest : public ByteIoTest, public testing::WithParamInterface<wait_case> {};

// A limit of n ticks ends at the n-th advance of the count, also across the 65535 -> 0 wrap.
TEST_P(TimedWaitTest, EndsAtTheNthTickAdvance) {
    const wait_case& c = GetParam();
    machine().tick = c.start_tick;
    EXPECT_EQ(receive_byte(c.limit), 0x00);
    EXPECT_EQ(timed_out, 1);
    EXPECT_EQ(ticks_since(c.start_tick), c.limit);

    // A byte that comes with the n-th advance is still waited for.
    machine().tick = c.start_tick;
    machine_double::receive_at(c.start_tick + c.limit, 0x33);
    EXPECT_EQ(receive_byte(c.limit), 0x33);
    EXPECT_EQ(timed_out, 0);
    EXPECT_EQ(ticks_since(c.start_tick), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Limits, TimedWaitTest,
                         testing::Values(wait_case{0, 1}, wait_case{0, 2}, wait_case{100, 18},
                                         wait_case{65535, 1}, wait_case{65530, 10},
                                         wait_case{40000, 30000}, wait_case{65535, 32767}),
                         named_by_function());

// The deadline is reached with the ring empty, and a byte comes in before the last emptiness test.
TEST_P(TimedWaitTest, TakesAByteThatArrivesAtTheLastMoment) {
    const wait_case& c = GetParam();
    machine().tick = c.start_tick;
    const uint16_t deadline = static_cast<uint16_t>(c.start_tick + c.limit);
    machine().on_tick_read = [deadline] {
        if (static_cast<uint16_t>(machine().tick) == deadline && machine().line.empty() &&
            ring_write == ring_read) {
            machine().line.push_back(0x77);
            machine().on_tick_read = nullptr;
        }
    };
    EXPECT_EQ(receive_byte(c.limit), 0x77);
    EXPECT_EQ(timed_out, 0);
    EXPECT_EQ(ticks_since(c.start_tick), c.limit);
}

class LongLimitTest : public ByteIoTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(LongLimitTest, TimesOutAtTheFirstEmptyPoll) {
    EXPECT_EQ(receive_byte(GetParam()), 0x00);
    EXPECT_EQ(timed_out, 1);
    EXPECT_EQ(machine().waits, 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, LongLimitTest, testing::Values(32769, 40000, 65535),
                         testing::PrintToStringParamName());

struct seconds_case {
    uint16_t seconds;
    int waits;
};

std::string name_of(const seconds_case& c) {
    return std::to_string(c.seconds) + "Seconds";
}

void PrintTo(const seconds_case& c, std::ostream* os) {
    *os << name_of(c);
}

class SecondsTest : public ByteIoTest, public testing::WithParamInterface<seconds_case> {};

TEST_P(SecondsTest, WaitsEighteenTicksASecondInSixteenBits) {
    EXPECT_EQ(receive_byte(seconds_to_ticks(GetParam().seconds)), 0x00);
    EXPECT_EQ(timed_out, 1);
    EXPECT_EQ(machine().waits, GetParam().waits);
}

INSTANTIATE_TEST_SUITE_P(Seconds, SecondsTest,
                         testing::Values(seconds_case{1, 18}, seconds_case{2, 36},
                                         seconds_case{1820, 32760},  // the longest usable
                                         seconds_case{3640, 0},      // 65520: negative
                                         seconds_case{3641, 2},      // 65538 mod 65536
                                         seconds_case{3642, 20}),
                         named_by_function());

// Ctrl-C during a wait without limit empties the ring and the wait goes on, past the tick wrap.
TEST_F(ByteIoTest, WaitWithoutLimitSurvivesCtrlC) {
    set_diagnostic_level(2);
    machine().keys = {3};
    machine().on_wait = [] {
        if (machine().waits == 70000)
            machine_double::receive({0x42});
    };
    uint8_t b = 0;
    captured_output got = capture([&b] { b = receive_byte(0); });
    EXPECT_EQ(b, 0x42);
    EXPECT_EQ(timed_out, 0);
    EXPECT_EQ(machine().waits, 70000);
    EXPECT_TRUE(machine().keys.empty());
    EXPECT_EQ(got.out, "{cflush} {42} ");
}

TEST_F(ByteIoTest, KeyboardIsLookedAtEvery10000thEmptyPoll) {
    set_diagnostic_level(2);
    machine().keys = {'x', 3};
    std::vector<std::pair<int, size_t>> key_changes;
    size_t keys = machine().keys.size();
    machine().on_wait = [&] {
        if (machine().keys.size() != keys) {
            keys = machine().keys.size();
            key_changes.emplace_back(machine().waits, keys);
        }
        if (machine().waits == 25000)
            machine_double::receive({0x42});
    };
    captured_output got = capture([] { EXPECT_EQ(receive_byte(0), 0x42); });
    const std::vector<std::pair<int, size_t>> want = {{10000, 1}, {20000, 0}};
    EXPECT_EQ(key_changes, want);
    EXPECT_EQ(got.out, "{cflush} {42} ") << "only Ctrl-C flushes";
}

TEST_F(ByteIoTest, EachReceiveCountsItsEmptyPollsAfresh) {
    machine().keys = {3};
    EXPECT_EQ(receive_byte(6000), 0x00);  // 6001 empty polls
    EXPECT_EQ(receive_byte(6000), 0x00);
    EXPECT_EQ(machine().keys.size(), 1u);
}

struct rearm_case {
    const char* port_text;
    uint16_t base;
    uint8_t mask_bit;
};

void PrintTo(const rearm_case& c, std::ostream* os) {
    *os << c.port_text;
}

class RearmTest : public ByteIoTest, public testing::WithParamInterface<rearm_case> {};

// Something masked the line and turned the UART's interrupt off; a byte waits in the UART.
TEST_P(RearmTest, MaskedLineIsUnmaskedBeforeTheFirstPoll) {
    const rearm_case& c = GetParam();
    open(c.port_text);
    const uint8_t masked = 0xB8 | c.mask_bit;
    machine().pic_mask = masked;
    machine().ier[c.base == 0x3F8 ? 0 : 1] = 0x00;
    machine_double::receive({0x9C});
    ASSERT_EQ(ring_write, ring_read);

    EXPECT_EQ(receive_byte(1), 0x9C);
    EXPECT_EQ(machine().waits, 0);
    expect_port_log({
        {R, 0x21, masked},
        {W, static_cast<uint16_t>(c.base + 1), 0x01},
        {W, 0x21, static_cast<uint8_t>(masked & ~c.mask_bit)},
        {R, c.base, 0x9C},  // the handler, as soon as the line is unmasked
        {W, 0x20, 0x20},
        {E, 0, 0},
        {D, 0, 0},  // the take
        {E, 0, 0},
    });
}

TEST_P(RearmTest, UnmaskedLineIsLeftAlone) {
    const rearm_case& c = GetParam();
    open(c.port_text);
    const uint8_t unmasked = machine().pic_mask;
    ASSERT_EQ(unmasked & c.mask_bit, 0);
    machine_double::receive({0x9C});
    machine().log.clear();

    EXPECT_EQ(receive_byte(1), 0x9C);
    expect_port_log({{R, 0x21, unmasked}, {E, 0, 0}, {D, 0, 0}, {E, 0, 0}});
}

INSTANTIATE_TEST_SUITE_P(Ports, RearmTest,
                         testing::Values(rearm_case{"com1", 0x3F8, 0x10},
                                         rearm_case{"com2", 0x2F8, 0x08}),
                         [](const testing::TestParamInfo<rearm_case>& info) {
                             return std::string(info.param.port_text);
                         });

class InterruptStateTest : public ByteIoTest, public testing::WithParamInterface<bool> {};

TEST_P(InterruptStateTest, ReceiveLeavesInterruptsEnabled) {
    const bool byte_on_line = GetParam();
    disable_interrupts();
    if (byte_on_line)
        machine_double::receive({0x11});
    EXPECT_EQ(receive_byte(2), byte_on_line ? 0x11 : 0x00);
    EXPECT_EQ(timed_out, byte_on_line ? 0 : 1);
    EXPECT_TRUE(machine().interrupt_flag);
}

INSTANTIATE_TEST_SUITE_P(Endings, InterruptStateTest, testing::Bool(),
                         testing::PrintToStringParamName());

struct flush_case {
    int held;
    int level;
    const char* trace;
};

std::string name_of(const flush_case& c) {
    return std::to_string(c.held) + "HeldAtLevel" + std::to_string(c.level);
}

void PrintTo(const flush_case& c, std::ostream* os) {
    *os << name_of(c);
}

class FlushTest : public ByteIoTest, public testing::WithParamInterface<flush_case> {};

TEST_P(FlushTest, MovesTheWriteIndexBackToTheReadIndex) {
    const flush_case& c = GetParam();
    set_diagnostic_level(static_cast<int16_t>(c.level));
    ring_read = 250;
    ring_write = 250;
    for (int i = 0; i < c.held; i++)
        machine_double::receive({static_cast<uint8_t>(0xC0 + i)});
    ASSERT_EQ(static_cast<uint8_t>(ring_write - ring_read), c.held);

    captured_output got = capture([] { flush_receive(); });
    EXPECT_EQ(got.out, c.trace);
    EXPECT_EQ(ring_read, 250);
    EXPECT_EQ(ring_write, 250);

    set_diagnostic_level(0);
    machine_double::receive({0x99});
    EXPECT_EQ(receive_ring[250], 0x99);
    EXPECT_EQ(receive_byte(1), 0x99);
    EXPECT_EQ(ring_write, ring_read);
}

INSTANTIATE_TEST_SUITE_P(Rings, FlushTest,
                         testing::Values(flush_case{0, 0, ""}, flush_case{0, 2, "{cflush} "},
                                         flush_case{8, 1, ""}, flush_case{8, 2, "{cflush} "}),
                         named_by_function());

}  // namespace
