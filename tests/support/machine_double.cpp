// The recording machine double (see machine_double.h).
#include "tests/support/machine_double.h"

#include <stdio.h>

#include "platform/model/back_end.h"

namespace machine_double {
namespace {

// The one state that the machine functions and the tests share; reset() replaces it whole, so the
// log, the queued bytes and the hooks go together.
state current;
// Where the program's handlers are does not change with a reset: the program does not move.
handler_entries handlers;

const uint16_t uart_bases[2] = {COM1_BASE, COM2_BASE};

int uart_index(uint16_t port) {
    for (int u = 0; u < 2; u++) {
        if (port >= uart_bases[u] && port < uart_bases[u] + UART_REGISTERS)
            return u;
    }
    return -1;
}

// Both UARTs see the one line; the first whose interrupt gets through takes each byte.
void deliver() {
    // Runs after each step that could let a waiting byte through. The handler reads its byte with
    // io_read, which calls this function again from inside the handler; the loop here looks at the
    // line afresh after each request taken, and stops when neither UART gets through.
    state& m = current;
    while (!m.line.empty()) {
        bool taken = false;
        for (int u = 0; u < 2 && !taken; u++) {
            taken = uart_requests_interrupt(m.ier[u], m.mcr[u], true) &&
                    m.take_request(serial_port_irq(uart_bases[u]), handlers);
        }
        if (!taken)
            return;
    }
}

void arrive_due_bytes() {
    state& m = current;
    // The map is ordered by tick, and bytes of the same tick keep the order in which they were
    // scheduled, so the front is the next to arrive.
    while (!m.scheduled.empty() && m.scheduled.begin()->first <= m.tick) {
        m.line.push_back(m.scheduled.begin()->second);
        m.scheduled.erase(m.scheduled.begin());
    }
}

}  // namespace

std::string describe(const port_access& a) {
    // Indexed by port_access::kind, so the names must stand in the order of that enum.
    static const char* names[] = {"write", "read", "exchange", "attach", "disable", "enable"};
    char text[64];
    snprintf(text, sizeof text, "%s 0x%X 0x%X", names[a.what], a.port, a.value);
    return text;
}

state& machine() {
    return current;
}

void reset() {
    current = state();
}

far_address bios_vector(uint8_t vector) {
    return vector_table::bios_entry(vector);
}

far_address handler_entry(interrupt_handler handler) {
    return handlers.address_of(handler);
}

// The whole list is queued before the first delivery, so the handler finds the later bytes already
// waiting when it reads the first.
void receive(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes)
        current.line.push_back(b);
    deliver();
}

// Nothing is delivered here: even a byte for a tick already reached arrives only at the next
// wait_for_interrupt.
void receive_at(uint32_t tick, uint8_t byte) {
    current.scheduled.emplace(tick, byte);
}

}  // namespace machine_double

using namespace machine_double;

void io_write(uint16_t port, uint8_t value) {
    state& m = machine();
    // Logged before it takes effect, so on_send finds its own write in the log, and accesses that
    // a handler makes as a result follow it.
    m.log.push_back({port_access::write, port, value});
    if (interrupt_controller::decodes(port)) {
        m.write_port(port, value);
    } else if (int u = uart_index(port); u >= 0) {
        uint16_t offset = static_cast<uint16_t>(port - uart_bases[u]);
        // With the divisor latch on, the writes to UART_DLL and UART_DLM are the divisor's, which
        // only the log keeps.
        bool latch = m.lcr[u] & LCR_DIVISOR_LATCH;
        if (offset == UART_DATA && !latch) {
            m.sent.push_back(value);
            if (m.on_send)
                m.on_send(value);
        }
        if (offset == UART_IER && !latch)
            m.ier[u] = value;
        if (offset == UART_LCR)
            m.lcr[u] = value;
        if (offset == UART_MCR)
            m.mcr[u] = value;
    }
    // A write can unmask the line, end an interrupt or turn a UART's requests on, so bytes held
    // back until now get their chance.
    deliver();
}

uint8_t io_read(uint16_t port) {
    state& m = machine();
    // What a port that nothing decodes gives, and also a UART register not handled below.
    uint8_t value = 0xFF;
    if (interrupt_controller::decodes(port)) {
        value = m.read_port(port);
    } else if (int u = uart_index(port); u >= 0) {
        uint16_t offset = static_cast<uint16_t>(port - uart_bases[u]);
        if (offset == UART_DATA) {
            // Reading with no byte waiting gives 0 and leaves the queue alone.
            value = 0;
            if (!m.line.empty()) {
                value = m.line.front();
                m.line.pop_front();
            }
        } else if (offset == UART_IER) {
            value = m.ier[u];
        } else if (offset == UART_LSR) {
            // The value is chosen before the countdown: with lsr_busy_reads at 2, two reads give
            // 0x00 and the third shows the transmitter empty.
            value = m.lsr_busy_reads > 0 ? 0x00 : LSR_THR_EMPTY | LSR_TRANSMITTER_EMPTY;
            if (m.lsr_busy_reads > 0)
                m.lsr_busy_reads--;
        }
    }
    // The value is fixed and logged before delivery, so a handler that runs now can't change what
    // this read returns, and its accesses come later in the log.
    m.log.push_back({port_access::read, port, value});
    deliver();
    return value;
}

far_address handler_address(interrupt_handler handler) {
    return handler_entry(handler);
}

far_address exchange_vector(uint8_t vector, far_address entry) {
    state& m = machine();
    m.log.push_back({port_access::exchange, vector, entry});
    return m.exchange(vector, entry);
}

void disable_interrupts(void) {
    machine().log.push_back({port_access::disable, 0, 0});
    machine().interrupt_flag = false;
}

void enable_interrupts(void) {
    machine().log.push_back({port_access::enable, 0, 0});
    // The flag must be set before deliver(), or bytes that came while interrupts were off would
    // stay on the line.
    machine().interrupt_flag = true;
    deliver();
}

uint16_t read_tick_count(void) {
    state& m = machine();
    if (m.on_tick_read) {
        m.on_tick_read();
        deliver();
    }
    // Only the low 16 bits are returned, so the count wraps: tick 0x10005 reads as 5.
    return static_cast<uint16_t>(m.tick);
}

int key_waiting(void) {
    return !machine().keys.empty();
}

// Doesn't wait for a key: with none queued it returns 0 at once.
uint8_t read_key(void) {
    state& m = machine();
    if (m.keys.empty())
        return 0;
    uint8_t k = m.keys.front();
    m.keys.pop_front();
    return k;
}

void wait_for_interrupt(void) {
    state& m = machine();
    m.waits++;
    // The tick moves first, so a byte scheduled for tick 5 arrives in the wait that takes the
    // count from 4 to 5. What on_wait puts on the line is delivered in the same wait.
    m.tick++;
    arrive_due_bytes();
    if (m.on_wait)
        m.on_wait();
    deliver();
}

int output_is_terminal(void) {
    return machine().output_terminal;
}

int attach_port(uint16_t base, const char* port_text) {
    state& m = machine();
    m.log.push_back({port_access::attach, base, 0});
    // Kept as a copy, so port_device_name can return it after the caller's text is gone.
    m.attached_text = port_text;
    return m.attach_result;
}

const char* port_device_name(void) {
    const state& m = machine();
    return m.device_name.empty() ? m.attached_text.c_str() : m.device_name.c_str();
}

void look_at_file(const char* path, file_facts* facts) {
    describe_file(path, facts);
    state& m = machine();
    m.files_looked_at.push_back(path);
    if (m.on_file_look)
        m.on_file_look(path);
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
    machine().on_break = routine;
}

void machine_exit(int status) {
    // Flushed before the throw, so text still in stdout's buffer is written out by the time the
    // test catches program_exit.
    fflush(stdout);
    throw program_exit{status};
}
