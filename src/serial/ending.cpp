// The ending routine shared by every ending of the run.
#include "serial/ending.h"

#include <stdio.h>

#include "platform/machine.h"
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
    if (port_is_open)
        port_close();
    fflush(stdout);
}

void end_program(int status) {
    restore_port_for_ending();
    machine_exit(status);
}
