// Putting the serial layer's modules back to their start.
#include "serial/state_reset.h"

#include "serial/byte_io.h"
#include "serial/ending.h"
#include "serial/modem_lines.h"
#include "serial/port.h"

void reset_serial(void) {
    reset_byte_io_state();
    reset_ending_state();
    reset_modem_lines_state();
    reset_port_state();
}
