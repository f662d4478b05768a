// A recording double of the machine interface for unit tests.
//
// It records every port access, vector exchange and interrupt-flag change in order, keeps the
// UART registers, lets a test put bytes on the line now or at a chosen tick, and drives the tick
// count by hand: each wait_for_interrupt advances it by one tick, so a test of a one-second wait
// runs at once. The interrupt controller, the vector table and the rules by which a received byte
// reaches the handler are the PC model's (platform/model), the same that the host's virtual PC
// runs: while IER bit 0 and OUT2 are set, the line is unmasked and not in service and the flag is
// set, the handler in the vector table runs. machine_exit throws program_exit, so a failure
// ending returns to the test. look_at_file looks at the real file system (the POSIX back end's
// describe_file), as the reader's tests read real files, and lets a test act right after each look;
// replace_file moves real files too.
#ifndef HEXPUSH_TESTS_SUPPORT_MACHINE_DOUBLE_H
#define HEXPUSH_TESTS_SUPPORT_MACHINE_DOUBLE_H

#include <stdint.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/model/interrupts.h"

namespace machine_double {

struct port_access {
    enum kind { write, read, exchange, attach, disable, enable };
    kind what;
    uint16_t port;   // the port; the vector number for exchange; the base for attach
    uint32_t value;  // the value written or read; the new entry for exchange

    bool operator==(const port_access& o) const {
        return what == o.what && port == o.port && value == o.value;
    }
};

std::string describe(const port_access& a);

struct program_exit {
    int status;
};

// The PC model's interrupt state (pic_mask, pic_in_service, vectors, interrupt_flag, in_handler)
// with what the double keeps and records beside it.
struct state : pc_interrupts {
    std::vector<port_access> log;
    uint8_t ier[2] = {0, 0};  // index 0: COM1, 1: COM2
    uint8_t mcr[2] = {0, 0};
    uint8_t lcr[2] = {0, 0};
    uint32_t tick = 0;
    std::deque<uint8_t> line;                    // bytes at the UART not yet read from RBR
    std::multimap<uint32_t, uint8_t> scheduled;  // bytes that arrive when tick reaches the key
    std::deque<uint8_t> keys;
    std::vector<uint8_t> sent;  // bytes written to THR
    int attach_result = 1;
    std::string attached_text;
    // What port_device_name gives; when empty, attached_text, as on the PC.
    std::string device_name;
    int lsr_busy_reads = 0;  // this many LSR reads report the transmitter busy
    int waits = 0;
    bool output_terminal = false;  // what output_is_terminal reports
    std::function<void()> on_wait;
    // Called with each byte written to THR, after it is recorded: a scripted peer answers here.
    std::function<void(uint8_t)> on_send;
    // Called at each read of the tick count, before the value is taken; bytes put on the line here
    // arrive between two polls of a waiting receive, as an interrupt can.
    std::function<void()> on_tick_read;
    break_routine on_break = nullptr;
    std::vector<std::string> files_looked_at;  // the paths given to look_at_file, in order
    // Called with the path after each look_at_file has taken its facts: a test that rewrites the
    // file here changes it between the reader's looks.
    std::function<void(const std::string&)> on_file_look;
};

// The double's state; reset() gives a fresh one with BIOS-like vectors.
state& machine();
void reset();

// Puts bytes on the line now; they are taken by the handler at the next chance.
void receive(std::initializer_list<uint8_t> bytes);
void receive_at(uint32_t tick, uint8_t byte);

// The far address that the double gives the handler, and the vector entry it starts with.
far_address handler_entry(interrupt_handler handler);
far_address bios_vector(uint8_t vector);

}  // namespace machine_double

#endif
