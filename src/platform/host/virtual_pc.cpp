// The virtual PC: the machine interface on a Linux or macOS host.
//
// Two emulated 8250s (0x3F8, 0x2F8), an 8259 with its mask and end of interrupt, a 256-entry
// vector table, the interrupt flag, the tick count and the keyboard. No threads: a pending
// interrupt is taken at the next call made with the flag set, the handler running with the flag
// clear, and a wait blocks in poll() until the line has a byte, the tick count advances or a
// break signal arrives, so that waiting costs no CPU.
//
// The device is read only after poll() has said that it holds something, and then in one read
// into the UART's receive queue: at a wait; at a read of the tick count once the count has moved
// since the line was last looked at, so that a byte that came in before the tick that ends a
// wait is still taken; and when the keyboard is looked at, so that a Ctrl-C's flush of the
// receive ring discards what has come in. No register access reads the device.
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/host/break_signals.h"
#include "platform/host/console_output.h"
#include "platform/host/emulated_uart.h"
#include "platform/host/permission_advice.h"
#include "platform/host/serial_device.h"
#include "platform/host/tick_clock.h"
#include "platform/machine.h"
#include "platform/model/interrupts.h"
#include "platform/pc_hardware.h"

namespace {

// At most this many received bytes are handed to the program in one call, so that a flood on
// the line cannot hold the program inside it.
constexpr int MAX_BYTES_PER_CALL = 512;

struct virtual_pc {
    emulated_uart uarts[2] = {emulated_uart(COM1_BASE), emulated_uart(COM2_BASE)};
    serial_device device;
    emulated_uart* line_uart = nullptr;
    pc_interrupts interrupts;
    handler_entries code;
    unsigned long interrupts_taken = 0;
    uint64_t line_looked_at = ~uint64_t{0};  // the tick in which the device was last polled
    bool ending = false;
    break_routine on_break = nullptr;
    bool keyboard_is_terminal = false;
};

virtual_pc pc;

// Ends the run because of a host fault: the break routine puts the port back, then the device
// is given back and the process exits with status 1.
[[noreturn]] void end_for_host_fault() {
    pc.ending = true;
    if (pc.on_break != nullptr)
        pc.on_break();
    fflush(stdout);
    pc.device.release();
    exit(1);
}

[[noreturn]] void act_on_break(int signal_number) {
    pc.ending = true;
    if (pc.on_break != nullptr)
        pc.on_break();
    fflush(stdout);
    pc.device.release();
    end_by_signal(signal_number);
}

void check_line() {
    if (pc.ending)
        return;
    if (pc.device.lost()) {
        int error = pc.device.lost_error();
        end_open_console_line();
        fprintf(stderr, "Lost serial port %s: %s\n", pc.device.path().c_str(),
                error != 0 ? strerror(error) : "the line hung up");
        end_for_host_fault();
    }
    unsigned long baud;
    int error;
    if (pc.line_uart != nullptr && pc.line_uart->take_settings_failure(&baud, &error)) {
        fprintf(stderr, "Can't set serial port %s to %lu baud: %s\n", pc.device.path().c_str(),
                baud, strerror(error));
        end_for_host_fault();
    }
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
// pending interrupts. The device itself is read only where poll() has said it is readable.
void enter_call() {
    if (pc.ending)
        return;
    if (int s = pending_break())
        act_on_break(s);
    check_line();
    take_interrupts();
}

// The device goes in a poll() set only while the UART's queue can take what it holds.
bool line_to_poll() {
    return pc.line_uart != nullptr && pc.device.is_open() && pc.line_uart->can_take_from_line();
}

// Acts on what poll() said of the device; started is the tick in which that poll began.
void take_from_line(short events, uint64_t started) {
    pc.line_looked_at = started;
    const short ended = POLLHUP | POLLERR | POLLNVAL;
    if (!(events & (POLLIN | ended)))
        return;
    emulated_uart& uart = *pc.line_uart;
    bool took = uart.take_from_line();
    if (!(events & ended))
        return;
    // The line is gone or failing. What it still holds is taken, and the read that finds it
    // empty tells how it ended, end of file or an error. A hung-up line can report POLLHUP with
    // nothing left to read and no error: that line is gone too.
    while (took && uart.can_take_from_line())
        took = uart.take_from_line();
    if (!(events & POLLIN) && !took && !pc.device.lost())
        pc.device.mark_lost(0);
}

// Polls the device without waiting, when the tick count has moved since it was last polled.
void look_at_line_on_new_tick(uint64_t now) {
    if (now == pc.line_looked_at || !line_to_poll())
        return;
    struct pollfd p = {pc.device.fd(), POLLIN, 0};
    if (poll(&p, 1, 0) >= 0)
        take_from_line(p.revents, now);
}

void print_permission_advice(const char* path) {
    permission_facts facts;
    if (gather_permission_facts(path, &facts))
        fputs(permission_advice(facts).c_str(), stderr);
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
    if (pc.line_uart != nullptr && pc.line_uart->transmit_pending()) {
        pc.line_uart->flush_transmitter(true);
    }
    uint64_t now = current_tick();
    look_at_line_on_new_tick(now);
    enter_call();
    return static_cast<uint16_t>(now);
}

int key_waiting(void) {
    enter_call();
    struct pollfd fds[2];
    int count = 0;
    int keyboard_slot = -1;
    int device_slot = -1;
    if (pc.keyboard_is_terminal) {
        keyboard_slot = count;
        fds[count++] = {STDIN_FILENO, POLLIN, 0};
    }
    if (line_to_poll()) {
        device_slot = count;
        fds[count++] = {pc.device.fd(), POLLIN, 0};
    }
    if (count == 0)
        return 0;
    uint64_t started = current_tick();
    if (poll(fds, static_cast<nfds_t>(count), 0) < 0)
        return 0;
    if (device_slot >= 0) {
        take_from_line(fds[device_slot].revents, started);
        enter_call();
    }
    return keyboard_slot >= 0 && (fds[keyboard_slot].revents & POLLIN);
}

uint8_t read_key(void) {
    enter_call();
    unsigned char c = 0;
    if (pc.keyboard_is_terminal && read(STDIN_FILENO, &c, 1) != 1)
        c = 0;
    return c;
}

void wait_for_interrupt(void) {
    unsigned long taken_before = pc.interrupts_taken;
    enter_call();
    emulated_uart* uart = pc.line_uart;
    if (uart != nullptr && uart->transmit_pending())
        uart->flush_transmitter(true);
    if (pc.interrupts_taken != taken_before)
        return;  // the wait is over already: a byte was handed to the program

    struct pollfd fds[2];
    int count = 0;
    int device_slot = -1;
    int wake_slot = -1;
    if (line_to_poll()) {
        device_slot = count;
        fds[count++] = {pc.device.fd(), POLLIN, 0};
    }
    if (break_wake_fd() >= 0) {
        wake_slot = count;
        fds[count++] = {break_wake_fd(), POLLIN, 0};
    }
    uint64_t started = current_tick();
    int64_t ns = nanoseconds_to_next_tick();
    int ms = static_cast<int>((ns + 999999) / 1000000);
    int ready = poll(fds, static_cast<nfds_t>(count), ms);
    if (ready >= 0 && device_slot >= 0)
        take_from_line(fds[device_slot].revents, started);
    if (ready > 0 && wake_slot >= 0 && (fds[wake_slot].revents & POLLIN)) {
        char drain[16];
        while (read(break_wake_fd(), drain, sizeof drain) > 0) {
        }
    }
    enter_call();
}

int output_is_terminal(void) {
    return isatty(STDOUT_FILENO);
}

int attach_port(uint16_t base, const char* port_text) {
    install_break_signals();
    follow_console_output();
    pc.keyboard_is_terminal = isatty(STDIN_FILENO);
    std::string path = device_for_port(base, port_text);
    switch (pc.device.open(path)) {
        case serial_device::open_result::ok:
            break;
        case serial_device::open_result::cannot_open: {
            int error = errno;
            fprintf(stderr, "Can't open serial port %s: %s\n", path.c_str(), strerror(error));
            if (error == EACCES || error == EPERM)
                print_permission_advice(path.c_str());
            return 0;
        }
        case serial_device::open_result::in_use:
            fprintf(stderr, "Serial port %s is in use by another program\n", path.c_str());
            return 0;
        case serial_device::open_result::not_a_terminal:
            fprintf(stderr, "Not a serial port: %s\n", path.c_str());
            return 0;
        case serial_device::open_result::own_terminal:
            fprintf(stderr, "Serial port %s is this program's own terminal\n", path.c_str());
            return 0;
    }
    for (emulated_uart& uart : pc.uarts) {
        if (uart.base() == base) {
            uart.attach(&pc.device);
            pc.line_uart = &uart;
        }
    }
    return 1;
}

void set_break_routine(break_routine routine) {
    pc.on_break = routine;
}

void machine_exit(int status) {
    pc.ending = true;
    if (pc.line_uart != nullptr)
        pc.line_uart->flush_transmitter(false);
    pc.device.drain();
    pc.device.release();
    exit(status);
}
