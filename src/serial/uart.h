// Register offsets and values of the 8250 UART and the 8259 interrupt controller, as the serial
// link uses them.
#ifndef HEXPUSH_SERIAL_UART_H
#define HEXPUSH_SERIAL_UART_H

#include <stdint.h>

enum : uint16_t {
    UART_DATA = 0,  // RBR on read, THR on write, DLL with the divisor latch on
    UART_IER = 1,   // DLM with the divisor latch on
    UART_LCR = 3,
    UART_MCR = 4,
    UART_LSR = 5,
    PIC_COMMAND = 0x20,
    PIC_MASK = 0x21,
};

enum : uint8_t {
    LCR_DIVISOR_LATCH = 0x80,
    LCR_8N2 = 0x07,
    MCR_DTR_RTS_OUT2 = 0x0B,
    IER_RECEIVED_DATA = 0x01,
    LSR_THR_EMPTY = 0x20,
    PIC_END_OF_INTERRUPT = 0x20,
    COM1_MASK_BIT = 0x10,
    COM2_MASK_BIT = 0x08,
    COM1_VECTOR = 0x0C,
    COM2_VECTOR = 0x0B,
};

#endif
