// The recording machine double (see machine_double.h).
#include "tests/support/machine_double.h"

#include <stdio.h>

namespace machine_double {
namespace {

state current;
std::vector<interrupt_handler> handlers;

int uart_index(uint16_t port) {
    if (port >= 0x3F8 && port < 0x400)
        return 0;
    if (port >= 0x2F8 && port < 0x300)
        return 1;
    return -1;
}

uint16_t base_of(int index) {
    return index == 0 ? 0x3F8 : 0x2F8;
}

void deliver() {
    state& m = current;
    while (m.interrupt_flag && !m.in_handler && !m.line.empty()) {
        bool taken = false;
        for (int u = 0; u < 2; u++) {
            uint8_t bit = u == 0 ? 0x10 : 0x08;
            uint8_t vector = u == 0 ? 0x0C : 0x0B;
            if (!(m.ier[u] & 0x01) || !(m.mcr[u] & 0x08) || (m.pic_mask & bit) ||
                (m.pic_in_service & bit)) {
                continue;
            }
            far_address entry = m.vectors[vector];
            if ((entry >> 16) != 0x1000)
                continue;
            size_t index = (entry & 0xFFFF) - 0x100;
            if (index >= handlers.size())
                continue;
            m.pic_in_service |= bit;
            m.interrupt_flag = false;
            m.in_handler = true;
            handlers[index]();
            m.in_handler = false;
            m.interrupt_flag = true;
            taken = true;
            break;
        }
        if (!taken)
            return;
    }
}

void arrive_due_bytes() {
    state& m = current;
    while (!m.scheduled.empty() && m.scheduled.begin()->first <= m.tick) {
        m.line.push_back(m.scheduled.begin()->second);
        m.scheduled.erase(m.scheduled.begin());
    }
}

}  // namespace

std::string describe(const port_access& a) {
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
    for (int v = 0; v < 256; v++)
        current.vectors[v] = bios_vector(static_cast<uint8_t>(v));
}

far_address bios_vector(uint8_t vector) {
    return 0xF0000000u | (0xE000u + 4u * vector);
}

far_address handler_entry(interrupt_handler handler) {
    for (size_t i = 0; i < handlers.size(); i++) {
        if (handlers[i] == handler)
            return 0x10000000u | static_cast<far_address>(0x100 + i);
    }
    handlers.push_back(handler);
    return 0x10000000u | static_cast<far_address>(0x100 + handlers.size() - 1);
}

void receive(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes)
        current.line.push_back(b);
    deliver();
}

void receive_at(uint32_t tick, uint8_t byte) {
    current.scheduled.emplace(tick, byte);
}

}  // namespace machine_double

using namespace machine_double;

void io_write(uint16_t port, uint8_t value) {
    state& m = machine();
    m.log.push_back({port_access::write, port, value});
    if (port == 0x21) {
        m.pic_mask = value;
    } else if (port == 0x20 && value == 0x20) {
        for (int irq = 0; irq < 8; irq++) {
            if (m.pic_in_service & (1u << irq)) {
                m.pic_in_service &= static_cast<uint8_t>(~(1u << irq));
                break;
            }
        }
    } else if (int u = uart_index(port); u >= 0) {
        uint16_t offset = static_cast<uint16_t>(port - base_of(u));
        bool latch = m.lcr[u] & 0x80;
        if (offset == 0 && !latch) {
            m.sent.push_back(value);
            if (m.on_send)
                m.on_send(value);
        }
        if (offset == 1 && !latch)
            m.ier[u] = value;
        if (offset == 3)
            m.lcr[u] = value;
        if (offset == 4)
            m.mcr[u] = value;
    }
    deliver();
}

uint8_t io_read(uint16_t port) {
    state& m = machine();
    uint8_t value = 0xFF;
    if (port == 0x21) {
        value = m.pic_mask;
    } else if (int u = uart_index(port); u >= 0) {
        uint16_t offset = static_cast<uint16_t>(port - base_of(u));
        if (offset == 0) {
            value = 0;
            if (!m.line.empty()) {
                value = m.line.front();
                m.line.pop_front();
            }
        } else if (offset == 1) {
            value = m.ier[u];
        } else if (offset == 5) {
            value = m.lsr_busy_reads > 0 ? 0x00 : 0x60;
            if (m.lsr_busy_reads > 0)
                m.lsr_busy_reads--;
        }
    }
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
    far_address previous = m.vectors[vector];
    m.vectors[vector] = entry;
    return previous;
}

void disable_interrupts(void) {
    machine().log.push_back({port_access::disable, 0, 0});
    machine().interrupt_flag = false;
}

void enable_interrupts(void) {
    machine().log.push_back({port_access::enable, 0, 0});
    machine().interrupt_flag = true;
    deliver();
}

uint16_t read_tick_count(void) {
    state& m = machine();
    if (m.on_tick_read) {
        m.on_tick_read();
        deliver();
    }
    return static_cast<uint16_t>(m.tick);
}

int key_waiting(void) {
    return !machine().keys.empty();
}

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
    m.tick++;
    arrive_due_bytes();
    if (m.on_wait)
        m.on_wait();
    deliver();
}

int attach_port(uint16_t base, const char* port_text) {
    state& m = machine();
    m.log.push_back({port_access::attach, base, 0});
    m.attached_text = port_text;
    return m.attach_result;
}

void set_break_routine(break_routine routine) {
    machine().on_break = routine;
}

void machine_exit(int status) {
    fflush(stdout);
    throw program_exit{status};
}
