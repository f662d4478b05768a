// The reset pulse on DTR or RTS.
#include "serial/reset_line.h"

#include "platform/machine.h"
#include "serial/modem_lines.h"
#include "serial/port.h"
#include "serial/uart.h"

void pulse_reset_line(reset_line_choice line) {
    if (line == RESET_LINE_NONE)
        return;
    // The line leaves its resting state: off for the pulse when the lines are on, on for it when
    // they are held off.
    const uint8_t pulsed = line == RESET_LINE_DTR ? MCR_DTR : MCR_RTS;
    const uint8_t resting = resting_mcr();
    io_write(port_base + UART_MCR, static_cast<uint8_t>(resting ^ pulsed));
    // The pulse is timed from the next tick, so that it lasts whole tick periods however far
    // into a tick it began.
    uint16_t start = read_tick_count();
    uint16_t edge;
    while ((edge = read_tick_count()) == start)
        wait_for_interrupt();
    while (static_cast<uint16_t>(read_tick_count() - edge) < RESET_PULSE_TICKS)
        wait_for_interrupt();
    io_write(port_base + UART_MCR, resting);
}
