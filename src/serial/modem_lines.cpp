// The modem lines' resting state.
#include "serial/modem_lines.h"

#include "serial/uart.h"

static uint8_t held_off;

void reset_modem_lines_state(void) {
    held_off = 0;
}

void hold_modem_lines_off(uint8_t held) {
    held_off = held;
}

uint8_t modem_lines_held_off(void) {
    return held_off;
}

uint8_t resting_mcr(void) {
    return held_off ? MCR_OUT2_ONLY : MCR_DTR_RTS_OUT2;
}
