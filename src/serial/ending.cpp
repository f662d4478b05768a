// The ending routine shared by every ending of the run.
#include "serial/ending.h"

#include <stdio.h>

#include "platform/machine.h"
#include "serial/discard.h"
#include "serial/port.h"

static void (*ending_cleanup)(void);

void reset_ending_state(void) {
    ending_cleanup = nullptr;
}

void set_ending_cleanup(void (*routine)(void)) {
    ending_cleanup = routine;
}

void restore_port_for_ending(void) {
    if (ending_cleanup != nullptr) {
        void (*routine)(void) = ending_cleanup;
        ending_cleanup = nullptr;
        routine();
    }
    // A run that ends with the port still open ends unfinished (a finished one closed it): what
    // the UART still holds to send is dropped before the port, and then the line's own settings,
    // are put back.
    if (port_is_open) {
        discard_queued_output();
        port_close();
    }
    fflush(stdout);
}

void end_program(int status) {
    restore_port_for_ending();
    machine_exit(status);
}
