// Resetting a board through a modem line: for boards that wire DTR or RTS to the chip's reset,
// the chosen line is taken out of its resting state for a moment and back, through the MCR, so
// that the bootloader starts afresh just before it is looked for: inactive for the pulse when the
// lines are on, as by default, active for it when they are held off (serial/modem_lines.h), for a
// board that is held in reset while the line is on. DTR and RTS are otherwise left as port_open
// sets them.
#ifndef HEXPUSH_SERIAL_RESET_LINE_H
#define HEXPUSH_SERIAL_RESET_LINE_H

#include <stdint.h>

enum reset_line_choice : uint8_t { RESET_LINE_NONE, RESET_LINE_DTR, RESET_LINE_RTS };

// Whole tick periods for which the line stays inactive, counted from the first tick after it
// went inactive: 110 ms at least, 165 ms at most.
enum { RESET_PULSE_TICKS = 2 };

// On the open port: the line out of its resting state from now until RESET_PULSE_TICKS whole tick
// periods have passed, then MCR back to the value port_open wrote. RESET_LINE_NONE touches nothing.
void pulse_reset_line(reset_line_choice line);

#endif
