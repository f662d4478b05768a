// Clearing the UART's transmit FIFO at an unfinished ending.
#include "serial/discard.h"

#include "platform/machine.h"
#include "serial/port.h"

void discard_queued_output(void) {
    io_write(port_base + UART_FCR, FCR_FIFO_ENABLE | FCR_CLEAR_TRANSMIT);
    io_write(port_base + UART_FCR, 0x00);
}
