// Sending and receiving single bytes with tick-counted time-outs.
#include "serial/byte_io.h"

#include "platform/machine.h"
#include "serial/port.h"
#include "serial/uart.h"

uint8_t timed_out;

static byte_trace trace;

void set_byte_trace(byte_trace routine) {
    trace = routine;
}

void reset_byte_io_state(void) {
    timed_out = 0;
    trace = nullptr;
}

enum { KEY_CTRL_C = 3 };

void send_byte(uint8_t b) {
    if (trace != nullptr)
        trace(BYTE_SENT, b);
    while (!(io_read(port_base + UART_LSR) & LSR_THR_EMPTY)) {
    }
    io_write(port_base + UART_DATA, b);
}

// The interrupt line may have been masked since the port was opened: unmask it before waiting.
static void rearm_receive_interrupt(void) {
    uint8_t mask = io_read(PIC_MASK);
    if (mask & port_mask_bit()) {
        io_write(port_base + UART_IER, IER_RECEIVED_DATA);
        io_write(PIC_MASK, static_cast<uint8_t>(mask & ~port_mask_bit()));
    }
}

static void look_at_keyboard(void) {
    if (key_waiting() && read_key() == KEY_CTRL_C)
        flush_receive();
}

static uint8_t take_from_ring(void) {
    disable_interrupts();
    uint8_t slot = ring_read;
    uint8_t b = receive_ring[slot];
    ring_read = static_cast<uint8_t>(slot + 1);
    enable_interrupts();
    if (trace != nullptr)
        trace(BYTE_TAKEN, b);
    return b;
}

uint8_t receive_byte(uint16_t ticks) {
    uint16_t deadline = static_cast<uint16_t>(read_tick_count() + ticks);
    timed_out = 0;
    rearm_receive_interrupt();
    enable_interrupts();

    unsigned empty_polls = 0;
    for (;;) {
        if (ring_write != ring_read)
            return take_from_ring();
        if (++empty_polls == KEY_CHECK_POLLS) {
            empty_polls = 0;
            look_at_keyboard();
        }
        if (ticks != 0 && static_cast<int16_t>(deadline - read_tick_count()) <= 0 &&
            ring_write == ring_read) {
            break;  // a byte that came in at the last moment is taken above instead
        }
        // Only an empty ring is waited on: a byte that came in during this poll is taken at once.
        if (ring_write == ring_read)
            wait_for_interrupt();
    }
    if (trace != nullptr)
        trace(WAIT_TIMED_OUT, 0);
    timed_out = 1;
    return 0;
}

void flush_receive(void) {
    if (trace != nullptr)
        trace(RING_FLUSHED, 0);
    ring_write = ring_read;
}
