// The UART port: register orders of opening and closing, port and speed selection, the ring.
#include "serial/port.h"

#include <gtest/gtest.h>

#include <vector>

#include "serial/byte_io.h"
#include "serial/modem_lines.h"
#include "tests/support/case_names.h"
#include "tests/support/machine_double.h"
#include "tests/support/port_log.h"
#include "tests/support/program_state.h"

using machine_double::machine;
using machine_double::port_access;

namespace {

constexpr auto W = port_access::write;
constexpr auto R = port_access::read;
constexpr auto X = port_access::exchange;

std::vector<port_access> log_without_attach() {
    std::vector<port_access> out;
    for (const port_access& a : machine().log) {
        if (a.what != port_access::attach)
            out.push_back(a);
    }
    return out;
}

far_address isr() {
    return machine_double::handler_entry(serial_receive_isr);
}

class PortTest : public testing::Test {
  protected:
    void SetUp() override { reset_program_state(); }
};

// What port_open does at 9600 baud, in order, for the UART at base with its vector and the
// interrupt controller's mask as the open finds it and leaves it.
std::vector<port_access> open_sequence(uint16_t base, uint8_t vector, uint8_t mask_before,
                                       uint8_t mask_after) {
    const auto reg = [base](int offset) { return static_cast<uint16_t>(base + offset); };
    return {
        {X, vector, isr()},      // the handler hooked in
        {W, reg(3), 0x80},       // LCR: the divisor latch
        {W, reg(0), 0x0C},       // the divisor 12, low byte
        {W, reg(1), 0x00},       // and high byte
        {W, reg(3), 0x07},       // LCR: 8 data bits, 2 stop bits
        {W, reg(4), 0x0B},       // MCR: DTR, RTS and OUT2
        {R, reg(0), 0x00},       // RBR read empty
        {W, reg(1), 0x01},       // IER: the receive interrupt
        {R, 0x21, mask_before},  // the controller's mask
        {W, 0x21, mask_after},   // with the port's line unmasked
    };
}

TEST_F(PortTest, DefaultOpenProgramsCom1At9600InOrder) {
    port_open("com1", 9600);
    expect_port_log(log_without_attach(), open_sequence(0x3F8, 0x0C, 0xB8, 0xA8));
    EXPECT_EQ(saved_vector, machine_double::bios_vector(0x0C));
    EXPECT_EQ(machine().attached_text, "com1");
}

// With the lines held off, the MCR is written all off before the port is attached (a host may
// open its device with the modem lines among its settings), with OUT2 alone before the line
// settings (which a host may apply with the modem lines) and again in its usual place.
TEST_F(PortTest, HeldLinesAreWrittenOffBeforeTheLineSettingsAndStayOff) {
    hold_modem_lines_off(1);
    port_open("com1", 9600);
    std::vector<port_access> held = open_sequence(0x3F8, 0x0C, 0xB8, 0xA8);
    held.insert(held.begin(), {W, 0x3FC, 0x00});
    held.insert(held.begin() + 2, {W, 0x3FC, 0x08});
    held[7] = {W, 0x3FC, 0x08};
    expect_port_log(log_without_attach(), held);
    ASSERT_GE(machine().log.size(), 2u);
    EXPECT_EQ(machine().log[1].what, port_access::attach) << describe(machine().log[1]);
    EXPECT_EQ(machine().mcr[0], 0x08);
    port_close();
    EXPECT_EQ(machine().mcr[0], 0x00);
}

TEST_F(PortTest, Com2OpenHooksVector0BAndUnmasksBit08) {
    machine().pic_mask = 0xFF;
    port_open("com2", 9600);
    expect_port_log(log_without_attach(), open_sequence(0x2F8, 0x0B, 0xFF, 0xF7));
    EXPECT_EQ(saved_vector, machine_double::bios_vector(0x0B));
    EXPECT_EQ(port_base, 0x2F8);
}

struct close_case {
    const char* port_text;
    uint16_t base;
    uint8_t vector;
    uint8_t mask_before;  // the controller's mask as port_close finds it
    uint8_t mask_after;
};

std::string name_of(const close_case& c) {
    return name_part(c.port_text) + "Mask" + hex_part(c.mask_before);
}

void PrintTo(const close_case& c, std::ostream* os) {
    *os << name_of(c);
}

class PortCloseTest : public PortTest, public testing::WithParamInterface<close_case> {};

TEST_P(PortCloseTest, TurnsTheUartOffMasksTheLineAndPutsTheVectorBack) {
    const close_case& c = GetParam();
    port_open(c.port_text, 9600);
    const far_address previous = machine_double::bios_vector(c.vector);
    ASSERT_EQ(saved_vector, previous);
    machine().pic_mask = c.mask_before;
    machine().log.clear();

    port_close();
    const std::vector<port_access> close_sequence = {
        {W, static_cast<uint16_t>(c.base + 1), 0x00},
        {W, static_cast<uint16_t>(c.base + 4), 0x00},
        {R, 0x21, c.mask_before},
        {W, 0x21, c.mask_after},
        {X, c.vector, previous},
    };
    expect_port_log(close_sequence);
    EXPECT_EQ(machine().vectors[c.vector], previous);

    // Closing again writes the same values and still puts the saved vector back.
    machine().pic_mask = c.mask_before;
    machine().log.clear();
    port_close();
    expect_port_log(close_sequence);
    EXPECT_EQ(machine().vectors[c.vector], previous);
}

INSTANTIATE_TEST_SUITE_P(Ports, PortCloseTest,
                         testing::Values(close_case{"com1", 0x3F8, 0x0C, 0xA8, 0xB8},
                                         close_case{"com1", 0x3F8, 0x0C, 0x00, 0x10},
                                         close_case{"com2", 0x2F8, 0x0B, 0xB0, 0xB8},
                                         close_case{"COM2", 0x2F8, 0x0B, 0x00, 0x08}),
                         named_by_function());

struct port_text_case {
    const char* name;
    const char* text;
    uint16_t base;
    uint8_t vector;
    uint8_t mask_bit;
};

void PrintTo(const port_text_case& c, std::ostream* os) {
    *os << c.name;
}

class PortTextTest : public PortTest, public testing::WithParamInterface<port_text_case> {};

TEST_P(PortTextTest, SelectsTheUartVectorAndMaskBit) {
    const port_text_case& c = GetParam();
    port_open(c.text, 9600);
    EXPECT_EQ(port_base, c.base);
    std::vector<port_access> log = log_without_attach();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), (port_access{X, c.vector, isr()}));
    EXPECT_EQ(machine().pic_mask, 0xB8 & ~c.mask_bit);
    const int uart = c.base == 0x3F8 ? 0 : 1;
    EXPECT_EQ(machine().ier[uart], 0x01);
    EXPECT_EQ(machine().mcr[uart], 0x0B);
    EXPECT_EQ(machine().lcr[uart], 0x07);
    EXPECT_EQ(machine().ier[1 - uart], 0x00);
    EXPECT_EQ(machine().attached_text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, PortTextTest,
                         testing::Values(port_text_case{"com2", "com2", 0x2F8, 0x0B, 0x08},
                                         port_text_case{"COM2", "COM2", 0x2F8, 0x0B, 0x08},
                                         port_text_case{"com1", "com1", 0x3F8, 0x0C, 0x10},
                                         port_text_case{"COM1", "COM1", 0x3F8, 0x0C, 0x10},
                                         port_text_case{"Com2", "Com2", 0x3F8, 0x0C, 0x10},
                                         port_text_case{"com3", "com3", 0x3F8, 0x0C, 0x10},
                                         port_text_case{"com2WithABlank", "com2 ", 0x3F8, 0x0C,
                                                        0x10},
                                         port_text_case{"Empty", "", 0x3F8, 0x0C, 0x10}),
                         case_name());

struct speed_case {
    long speed;  // as typed; the port gets its low 16 bits
    uint8_t divisor;
};

std::string name_of(const speed_case& c) {
    return std::to_string(c.speed) + "Baud";
}

void PrintTo(const speed_case& c, std::ostream* os) {
    *os << name_of(c);
}

class SpeedTest : public PortTest, public testing::WithParamInterface<speed_case> {};

TEST_P(SpeedTest, SelectsTheDivisor) {
    const speed_case& c = GetParam();
    port_open("com1", static_cast<uint16_t>(c.speed));
    std::vector<port_access> log = log_without_attach();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[1], (port_access{W, 0x3FB, 0x80}));
    EXPECT_EQ(log[2], (port_access{W, 0x3F8, c.divisor})) << "speed " << c.speed;
    EXPECT_EQ(log[3], (port_access{W, 0x3F9, 0x00}));
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, SpeedTest,
    testing::Values(speed_case{49664, 1}, speed_case{115200, 1}, speed_case{57600, 2},
                    speed_case{38400, 3}, speed_case{28800, 4}, speed_case{19200, 6},
                    speed_case{14400, 8}, speed_case{9600, 12}, speed_case{7200, 16},
                    speed_case{4800, 24}, speed_case{3600, 32}, speed_case{2400, 48},
                    speed_case{1800, 64}, speed_case{1200, 96}, speed_case{0, 2},
                    speed_case{110, 2}, speed_case{300, 2}, speed_case{12345, 2}),
    named_by_function());

// The ring, filled by the handler from the line.
class RingTest : public PortTest, public testing::WithParamInterface<uint8_t> {
  protected:
    void SetUp() override {
        PortTest::SetUp();
        port_open("com1", 9600);
        ring_read = GetParam();
        ring_write = GetParam();
    }

    static int held() { return static_cast<uint8_t>(ring_write - ring_read); }
};

TEST_P(RingTest, OneReceivedByteLeavesTheWriteIndexOneAhead) {
    machine_double::receive({0x5A});
    EXPECT_EQ(ring_write, static_cast<uint8_t>(GetParam() + 1));
    EXPECT_EQ(ring_read, GetParam());
    EXPECT_EQ(receive_ring[GetParam()], 0x5A);
    EXPECT_EQ(machine().pic_in_service, 0) << "the handler ends its interrupt";
}

TEST_P(RingTest, AFullRingLosesNewBytesAndKeepsHeldOnes) {
    for (int i = 0; i < 256; i++)
        machine_double::receive({static_cast<uint8_t>(i)});
    EXPECT_EQ(held(), 255);
    EXPECT_TRUE(machine().line.empty()) << "every byte was read from the UART";

    EXPECT_EQ(receive_byte(1), 0x00);
    EXPECT_EQ(timed_out, 0);
    machine_double::receive({0xAA});
    EXPECT_EQ(held(), 255) << "after one take the next byte is held again";

    for (int i = 1; i < 255; i++)
        ASSERT_EQ(receive_byte(1), i) << "held byte " << i;
    EXPECT_EQ(receive_byte(1), 0xAA);
    EXPECT_EQ(held(), 0);
}

INSTANTIATE_TEST_SUITE_P(StartIndices, RingTest, testing::Values(0, 37, 200, 255),
                         [](const testing::TestParamInfo<uint8_t>& info) {
                             return "At" + std::to_string(info.param);
                         });

}  // namespace
