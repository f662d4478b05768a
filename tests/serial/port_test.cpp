// The UART port: register orders of opening and closing, port and speed selection, the ring.
#include "serial/port.h"

#include <gtest/gtest.h>

#include <vector>

#include "serial/byte_io.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"

using machine_double::machine;
using machine_double::port_access;

namespace {

class PortTest : public testing::Test {
  protected:
    void SetUp() override { reset_program_state(); }

    std::vector<port_access> log_without_attach() {
        std::vector<port_access> out;
        for (const port_access& a : machine().log) {
            if (a.what != port_access::attach)
                out.push_back(a);
        }
        return out;
    }
};

void expect_log(const std::vector<port_access>& got, const std::vector<port_access>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i], want[i])
            << "port_access " << i << ": got " << machine_double::describe(got[i]) << ", want "
            << machine_double::describe(want[i]);
    }
}

TEST_F(PortTest, DefaultOpenProgramsCom1At9600InOrder) {
    port_open("com1", 9600);
    far_address isr = machine_double::handler_entry(serial_receive_isr);
    expect_log(log_without_attach(), {
                                         {port_access::exchange, 0x0C, isr},
                                         {port_access::write, 0x3FB, 0x80},
                                         {port_access::write, 0x3F8, 0x0C},
                                         {port_access::write, 0x3F9, 0x00},
                                         {port_access::write, 0x3FB, 0x07},
                                         {port_access::write, 0x3FC, 0x0B},
                                         {port_access::read, 0x3F8, 0x00},
                                         {port_access::write, 0x3F9, 0x01},
                                         {port_access::read, 0x21, 0xB8},
                                         {port_access::write, 0x21, 0xA8},
                                     });
    EXPECT_EQ(saved_vector, machine_double::bios_vector(0x0C));
    EXPECT_EQ(machine().attached_text, "com1");
}

}  // namespace
