// The PC's hardware as the serial link meets it: the 8250 UART's registers and bits, the 8259
// interrupt controller's ports and end of interrupt, the two serial ports' bases, interrupt lines,
// mask bits and vectors, and the timer that counts the BIOS ticks.
//
// These are facts of the chips and of the PC's wiring, the same for every implementation of the
// machine interface: the program, the virtual PC and the test double all name them from here.
// What the program chooses to write (its frame, its modem lines) is the serial link's own.
#ifndef HEXPUSH_PLATFORM_PC_HARDWARE_H
#define HEXPUSH_PLATFORM_PC_HARDWARE_H

#include <stdint.h>

// 8250 register offsets from the UART's base; the UART decodes UART_REGISTERS ports. With LCR's
// divisor latch on, the first two are the divisor's low and high bytes instead.
enum : uint16_t {
    UART_DATA = 0,  // RBR on read, THR on write
    UART_DLL = 0,   // the divisor's low byte, with the divisor latch on
    UART_IER = 1,   // the interrupt enables
    UART_DLM = 1,   // the divisor's high byte, with the divisor latch on
    UART_IIR = 2,   // on read
    UART_FCR = 2,   // on write: a 16550's FIFO control; an 8250 or 16450 takes no write there
    UART_LCR = 3,
    UART_MCR = 4,
    UART_LSR = 5,
    UART_MSR = 6,
    UART_SCRATCH = 7,
    UART_REGISTERS = 8,
};

// 8250 register bits.
enum : uint8_t {
    IER_RECEIVED_DATA = 0x01,
    IER_ALL = 0x0F,  // the four interrupt enables; the upper bits read 0
    IIR_NO_INTERRUPT = 0x01,
    IIR_RECEIVED_DATA = 0x04,
    FCR_FIFO_ENABLE = 0x01,     // must be set for the clear bits to be taken
    FCR_CLEAR_TRANSMIT = 0x04,  // empties the transmit FIFO; clears itself
    LCR_WORD_LENGTH = 0x03,     // data bits minus 5
    LCR_TWO_STOP_BITS = 0x04,
    LCR_PARITY_ENABLE = 0x08,
    LCR_PARITY_SHIFT = 4,  // LCR bits 4 and 5: even, stick parity
    LCR_DIVISOR_LATCH = 0x80,
    MCR_DTR = 0x01,
    MCR_RTS = 0x02,
    MCR_OUT2 = 0x08,  // on a PC, gates the UART's interrupt request to the controller
    MCR_ALL = 0x1F,   // the five control bits; the upper bits read 0
    LSR_DATA_READY = 0x01,
    LSR_THR_EMPTY = 0x20,
    LSR_TRANSMITTER_EMPTY = 0x40,
    MSR_CTS = 0x10,
    MSR_DSR = 0x20,
};

// The UART's speed is its clock's 115200 baud divided by the divisor latch.
constexpr unsigned long UART_BASE_BAUD = 115200;

// The 8259 (the first one, IRQ 0 to 7) and its vectors.
enum : uint16_t { PIC_COMMAND = 0x20, PIC_MASK = 0x21 };
enum : uint8_t {
    PIC_END_OF_INTERRUPT = 0x20,  // non-specific: the highest-priority line in service ends
    PIC_LINES = 8,
    PIC_FIRST_VECTOR = 0x08,  // IRQ n enters through vector PIC_FIRST_VECTOR + n
};

// The serial ports: COM1 on IRQ 4, COM2 on IRQ 3.
enum : uint16_t { COM1_BASE = 0x3F8, COM2_BASE = 0x2F8 };
enum : uint8_t {
    COM1_IRQ = 4,
    COM2_IRQ = 3,
    COM1_MASK_BIT = 1u << COM1_IRQ,
    COM2_MASK_BIT = 1u << COM2_IRQ,
    COM1_VECTOR = PIC_FIRST_VECTOR + COM1_IRQ,
    COM2_VECTOR = PIC_FIRST_VECTOR + COM2_IRQ,
};

// The timer: its input clock divided by 65536 gives the BIOS tick, about 18.2 a second, which
// the BIOS counts in the word at 0040:006C.
constexpr unsigned long TIMER_INPUT_HZ = 1193182;
constexpr unsigned long TIMER_TICK_DIVISOR = 65536;
enum : uint16_t { BIOS_DATA_SEGMENT = 0x40, BIOS_TICK_COUNT_OFFSET = 0x6C };

#endif
