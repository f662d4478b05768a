// The table of advice lines.
#include "console/advice.h"

#include <stdio.h>

struct advice_row {
    advice which;
    const char* line;
};

static const advice_row ADVICE_ROWS[] = {
    {ADVICE_NO_READ_COMMAND,
     "It does not answer the read command: --verify and --read need HEXPUSH's own bootloader, "
     "built with the command\n"},
    {ADVICE_SEARCH_HEARD_NOTHING,
     "Nothing came back: check the wiring, the port, the speed and the board's power\n"},
    {ADVICE_REPLY_HEARD_NOTHING,
     "Nothing came back after the bootloader's last answer: the board may have reset or lost its "
     "power\n"},
    {ADVICE_HEARD_ECHO,
     "Only the host's own EA came back (%lu byte%s), an echo: the board may be running its "
     "program instead of the bootloader; reset it\n"},
    {ADVICE_HEARD_OTHER_BYTES,
     "Bytes that are no answer came back (%lu byte%s:%s%s): perhaps another speed; the "
     "bootloader's is fixed when it is built, see docs/firmware.md\n"},
};

const char* advice_format(advice which) {
    for (const advice_row& row : ADVICE_ROWS) {
        if (row.which == which)
            return row.line;
    }
    return "";
}

void print_advice(advice which) {
    fputs(advice_format(which), stderr);
}
