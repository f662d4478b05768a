// The virtual PC: the machine interface on a host, over the system's back end (back_end.h).
//
// Two emulated 8250s (0x3F8, 0x2F8), an 8259 with its mask and end of interrupt, a 256-entry
// vector table, the interrupt flag, the tick count and the keyboard. No threads: a pending
// interrupt is taken at the next call made with the flag set, the handler running with the flag
// clear, and a wait blocks in the back end until the line has a byte, the tick count advances or
// a break arrives, so that waiting costs no CPU.
//
// The device is read only after a wait has said that it holds something, and then in one read
// into the UART's receive queue: at a wait; at a read of the tick count once the count has moved
// since the line was last looked at, so that a byte that came in before the tick that ends a
// wait is still taken; and when the keyboard is looked at, so that a Ctrl-C's flush of the
// receive ring discards what has come in. No register access reads the device.
//
// The host's messages about the line are printed here, for every back end alike: why it could
// not be opened (with the back end's advice after it), that it was lost, that it refused a speed.
#include <stdio.h>
#include <stdlib.h>

#include "platform/machine.h"
#include "platform/model/back_end.h"
#include "platform/model/emulated_uart.h"
#include "platform/model/interrupts.h"
#include "platform/pc_hardware.h"

namespace {

// At most this many received bytes are handed to the program in one call, so that a flood on
// the line cannot hold the program inside it.
constexpr int MAX_BYTES_PER_CALL = 512;

struct virtual_pc {
    emulated_uart uarts[2] = {emulated_uart(COM1_BASE), emulated_uart(COM2_BASE)};
    emulated_uart* line_uart = nullptr;
    pc_interrupts interrupts;
    handler_entries code;
    unsigned long interrupts_taken = 0;
    uint64_t line_looked_at = ~uint64_t{0};  // the tick in which the line was last looked at
    bool ending = false;
    break_routine on_break = nullptr;
};

virtual_pc pc;

// What an ending that the program did not choose does first: the break routine puts the port
// back, standard output is flushed and the device is given back as it was found.
void restore_for_forced_ending() {
    pc.ending = true;
    if (pc.on_break != nullptr)
        pc.on_break();
    fflush(stdout);
    line_release();
}

// Ends the run because of a host fault, with status 1.
[[noreturn]] void end_for_host_fault() {
    restore_for_forced_ending();
    exit(1);
}

[[noreturn]] void act_on_break(int break_number) {
    restore_for_forced_ending();
    end_by_break(break_number);
}

// Hands the bytes that the UART has gathered to the line, before the program waits or reads the
// time.
void send_gathered_bytes() {
    if (pc.line_uart != nullptr && pc.line_uart->transmit_pending())
        pc.line_uart->flush_transmitter(true);
}

void check_line() {
    if (pc.ending)
        return;
    if (line_lost()) {
        end_open_console_line();
        fprintf(stderr, "Lost serial port %s: %s\n", line_name(), line_lost_reason().c_str());
        end_for_host_fault();
    }
    unsigned long baud;
    std::string reason;
    if (pc.line_uart != nullptr && pc.line_uart->take_settings_failure(&baud, &reason)) {
        fprintf(stderr, "Can't set serial port %s to %lu baud: %s\n", line_name(), baud,
                reason.c_str());
        end_for_host_fault();
    }
}

// Says on standard error why the line could not be opened, then the back end's advice.
void say_why_the_line_is_not_open(const line_open_result& result) {
    const char* name = line_name();
    switch (result.status) {
        case line_open_status::opened:
            return;
        case line_open_status::cannot_open:
            fprintf(stderr, "Can't open serial port %s: %s\n", name, result.reason.c_str());
            break;
        case line_open_status::in_use:
            fprintf(stderr, "Serial port %s is in use by another program\n", name);
            break;
        case line_open_status::not_a_serial_port:
            fprintf(stderr, "Not a serial port: %s\n", name);
            break;
        case line_open_status::own_terminal:
            fprintf(stderr, "Serial port %s is this program's own terminal\n", name);
            break;
    }
    fputs(result.advice.c_str(), stderr);
}

// Runs the handler of every request that the controller and the flag let through.
void take_interrupts() {
    if (pc.line_uart == nullptr)
        return;
    emulated_uart& uart = *pc.line_uart;
    int irq = serial_port_irq(uart.base());
    for (int taken = 0; taken < MAX_BYTES_PER_CALL && uart.interrupt_request(); taken++) {
        if (!pc.interrupts.take_request(irq, pc.code))
            break;
        pc.interrupts_taken++;
    }
    check_line();
}

// What every call of the interface does first: act on a break, notice a lost line, and take
// pending interrupts. The device itself is read only where a wait has said it is readable.
void enter_call() {
    if (pc.ending)
        return;
    if (int s = pending_break())
        act_on_break(s);
    check_line();
    take_interrupts();
}

// The line is waited on only while the UART's queue can take what it holds.
bool line_to_watch() {
    return pc.line_uart != nullptr && line_is_open() && pc.line_uart->can_take_from_line();
}

// Acts on what a wait said of the line; started is the tick in which that wait began.
void take_from_line(line_event event, uint64_t started) {
    pc.line_looked_at = started;
    if (event == line_event::quiet)
        return;
    emulated_uart& uart = *pc.line_uart;
    bool took = uart.take_from_line();
    if (event == line_event::readable)
        return;
    // The line is gone or failing. What it still holds is taken, and the read that finds it
    // empty tells how it ended, end of file or an error. A hung-up line can report POLLHUP with
    // nothing left to read and no error: that line is gone too.
    while (took && uart.can_take_from_line())
        took = uart.take_from_line();
    if (event == line_event::ending && !took && !line_lost())
        line_mark_hung_up();
}

// Looks at the line without waiting, when the tick count has moved since it was last looked at.
void look_at_line_on_new_tick(uint64_t now) {
    if (now == pc.line_looked_at || !line_to_watch())
        return;
    take_from_line(line_wait(0, true), now);
}

}  // namespace

void io_write(uint16_t port, uint8_t value) {
    enter_call();
    if (interrupt_controller::decodes(port)) {
        pc.interrupts.write_port(port, value);
        return;
    }
    for (emulated_uart& uart : pc.uarts) {
        if (uart.decodes(port))
            uart.write_register(port, value);
    }
    check_line();
}

uint8_t io_read(uint16_t port) {
    enter_call();
    if (interrupt_controller::decodes(port))
        return pc.interrupts.read_port(port);
    for (emulated_uart& uart : pc.uarts) {
        if (uart.decodes(port))
            return uart.read_register(port);
    }
    return 0xFF;
}

far_address handler_address(interrupt_handler handler) {
    return pc.code.address_of(handler);
}

far_address exchange_vector(uint8_t vector, far_address entry) {
    enter_call();
    return pc.interrupts.exchange(vector, entry);
}

void disable_interrupts(void) {
    enter_call();
    pc.interrupts.interrupt_flag = false;
}

void enable_interrupts(void) {
    pc.interrupts.interrupt_flag = true;
    enter_call();
}

uint16_t read_tick_count(void) {
    send_gathered_bytes();
    uint64_t now = current_tick();
    look_at_line_on_new_tick(now);
    enter_call();
    return static_cast<uint16_t>(now);
}

int key_waiting(void) {
    enter_call();
    if (line_to_watch()) {
        uint64_t started = current_tick();
        take_from_line(line_wait(0, true), started);
        enter_call();
    }
    return key_present();
}

uint8_t read_key(void) {
    enter_call();
    return take_key();
}

void wait_for_interrupt(void) {
    unsigned long taken_before = pc.interrupts_taken;
    enter_call();
    send_gathered_bytes();
    if (pc.interrupts_taken != taken_before)
        return;  // the wait is over already: a byte was handed to the program

    bool watch = line_to_watch();
    uint64_t started = current_tick();
    line_event event = line_wait(nanoseconds_to_next_tick(), watch);
    if (watch)
        take_from_line(event, started);
    enter_call();
}

int output_is_terminal(void) {
    return console_is_terminal();
}

int attach_port(uint16_t base, const char* port_text) {
    install_break_handler();
    follow_console_output();
    start_keyboard();
    for (const emulated_uart& uart : pc.uarts) {
        if (uart.base() == base)
            uart.offer_modem_lines();
    }
    const line_open_result opened = line_open(base, port_text);
    if (opened.status != line_open_status::opened) {
        say_why_the_line_is_not_open(opened);
        return 0;
    }
    for (emulated_uart& uart : pc.uarts) {
        if (uart.base() == base) {
            uart.attach();
            pc.line_uart = &uart;
        }
    }
    return 1;
}

const char* port_device_name(void) {
    return line_name();
}

void look_at_file(const char* path, file_facts* facts) {
    describe_file(path, facts);
}

int replace_file(const char* from, const char* to) {
    std::string reason;
    if (move_file_over(from, to, &reason))
        return 1;
    fprintf(stderr, "Can't replace %s: %s\n", to, reason.c_str());
    return 0;
}

const char* file_error_text(void) {
    return library_file_error();
}

void set_break_routine(break_routine routine) {
    pc.on_break = routine;
}

void machine_exit(int status) {
    pc.ending = true;
    if (pc.line_uart != nullptr)
        pc.line_uart->flush_transmitter(false);
    line_drain();
    line_release();
    exit(status);
}
