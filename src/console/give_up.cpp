// The lines with which the silence limit gives up.
#include "console/give_up.h"

#include <stdio.h>

#include "console/heard_bytes.h"
#include "console/open_line.h"
#include "platform/machine.h"

void show_give_up(silence_place place, uint16_t limit_seconds, uint16_t blocks_written,
                  uint16_t blocks_total) {
    end_open_line();
    fflush(stdout);
    switch (place) {
        case SILENCE_IN_SEARCH:
            fprintf(stderr, "No bootloader answered on %s in %u s\n", port_device_name(),
                    static_cast<unsigned>(limit_seconds));
            break;
        case SILENCE_IN_WRITE:
            fprintf(stderr, "No reply from the bootloader in %u s: %u of %u blocks written\n",
                    static_cast<unsigned>(limit_seconds), static_cast<unsigned>(blocks_written),
                    static_cast<unsigned>(blocks_total));
            break;
        case SILENCE_IN_START:
            fprintf(stderr,
                    "No reply to the start command in %u s: all %u blocks written, the program "
                    "not started\n",
                    static_cast<unsigned>(limit_seconds), static_cast<unsigned>(blocks_total));
            break;
    }
    heard_report(place != SILENCE_IN_SEARCH);
}
