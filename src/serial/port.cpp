// Opening and closing the UART port, and its receive interrupt handler.
#include "serial/port.h"

#include <string.h>

#include "serial/modem_lines.h"
#include "serial/uart.h"

struct speed_entry {
    uint16_t baud;  // the 16-bit value of the speed text that selects this row
    uint16_t divisor;
};

// Searched in this order; row 0 holds the low 16 bits of 115200, which is what the 16-bit
// conversion of the speed text "115200" yields.
static const speed_entry speed_table[] = {
    {49664, 1}, {57600, 2}, {38400, 3}, {28800, 4}, {19200, 6}, {14400, 8}, {9600, 12},
    {7200, 16}, {4800, 24}, {3600, 32}, {2400, 48}, {1800, 64}, {1200, 96},
};

enum { FALLBACK_ROW = 1 };  // 57600 baud, for a speed that no row matches

uint16_t port_base;
far_address saved_vector;
uint8_t receive_ring[RING_SIZE];
volatile uint8_t ring_write;
volatile uint8_t ring_read;
uint8_t port_is_open;

void reset_port_state(void) {
    port_base = 0;
    saved_vector = 0;
    memset(receive_ring, 0, sizeof receive_ring);
    ring_write = 0;
    ring_read = 0;
    port_is_open = 0;
}

uint8_t port_mask_bit(void) {
    return port_base == COM1_BASE ? COM1_MASK_BIT : COM2_MASK_BIT;
}

static uint8_t port_vector(void) {
    return port_base == COM1_BASE ? COM1_VECTOR : COM2_VECTOR;
}

// The UART's clock, 1.8432 MHz over 16: the speed that the divisor 1 gives.
enum : uint32_t { DIVISOR_ONE_BAUD = 115200 };

uint32_t speed_of_row(int row) {
    if (row < 0 || row >= static_cast<int>(sizeof speed_table / sizeof speed_table[0]))
        return 0;
    return DIVISOR_ONE_BAUD / speed_table[row].divisor;
}

uint32_t listed_speed(uint16_t speed) {
    for (const speed_entry& row : speed_table) {
        if (row.baud == speed)
            return DIVISOR_ONE_BAUD / row.divisor;
    }
    return 0;
}

static const speed_entry& select_speed(uint16_t speed) {
    for (const speed_entry& row : speed_table) {
        if (row.baud == speed)
            return row;
    }
    return speed_table[FALLBACK_ROW];
}

int port_open(const char* port_name, uint16_t speed) {
    port_base =
        (strcmp(port_name, "com2") == 0 || strcmp(port_name, "COM2") == 0) ? COM2_BASE : COM1_BASE;
    const speed_entry& row = select_speed(speed);

    // Lines held off are off before the port is even attached: a host that opens its device
    // with the modem lines among its settings (Win32's) takes them from this write rather than
    // raising them for the moment until the next. OUT2 stays off too until the handler is in.
    if (modem_lines_held_off())
        io_write(port_base + UART_MCR, MCR_ALL_OFF);
    if (!attach_port(port_base, port_name))
        return 0;

    saved_vector = exchange_vector(port_vector(), handler_address(serial_receive_isr));
    port_is_open = 1;

    // The handler is in place before the UART is programmed, and the line is unmasked last.
    // Lines held off are written off first, before the line settings, so that no host's
    // settings call raises them on the way (Win32 sets DTR and RTS with the speed).
    if (modem_lines_held_off())
        io_write(port_base + UART_MCR, resting_mcr());
    io_write(port_base + UART_LCR, LCR_DIVISOR_LATCH);
    io_write(port_base + UART_DLL, static_cast<uint8_t>(row.divisor & 0xFF));
    io_write(port_base + UART_DLM, 0x00);
    io_write(port_base + UART_LCR, LCR_8N2);
    io_write(port_base + UART_MCR, resting_mcr());
    (void)io_read(port_base + UART_DATA);
    io_write(port_base + UART_IER, IER_RECEIVED_DATA);
    uint8_t mask = io_read(PIC_MASK);
    io_write(PIC_MASK, static_cast<uint8_t>(mask & ~port_mask_bit()));
    return 1;
}

void port_close(void) {
    io_write(port_base + UART_IER, 0x00);
    io_write(port_base + UART_MCR, 0x00);
    uint8_t mask = io_read(PIC_MASK);
    io_write(PIC_MASK, static_cast<uint8_t>(mask | port_mask_bit()));
    (void)exchange_vector(port_vector(), saved_vector);
    port_is_open = 0;
}

// Entered through the vector with interrupts disabled; takes exactly one byte per interrupt.
void serial_receive_isr(void) {
    uint8_t b = io_read(port_base + UART_DATA);
    uint8_t slot = ring_write;
    receive_ring[slot] = b;
    uint8_t next = static_cast<uint8_t>(slot + 1);
    // With 255 bytes held the byte stays in the free slot unheld, and the next arrival
    // overwrites it: a full ring loses new bytes, never held ones.
    if (next != ring_read)
        ring_write = next;
    io_write(PIC_COMMAND, PIC_END_OF_INTERRUPT);
}
