// The values that the serial link chooses to write to the PC's UART: its frame and its modem
// lines. The registers and bits themselves are the hardware's (platform/pc_hardware.h).
#ifndef HEXPUSH_SERIAL_UART_H
#define HEXPUSH_SERIAL_UART_H

#include <stdint.h>

#include "platform/pc_hardware.h"

enum : uint8_t {
    LCR_8N2 = (8 - 5) | LCR_TWO_STOP_BITS,            // 8 data bits, no parity, 2 stop bits
    MCR_DTR_RTS_OUT2 = MCR_DTR | MCR_RTS | MCR_OUT2,  // the line up, the interrupt let through
    MCR_OUT2_ONLY = MCR_OUT2,                         // DTR and RTS held off (serial/modem_lines.h)
    MCR_ALL_OFF = 0x00,                               // DTR, RTS and the interrupt all off
};

#endif
