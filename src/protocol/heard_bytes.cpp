// Keeping what came back during a silence, and saying what it means.
#include "protocol/heard_bytes.h"

#include <stdio.h>

#include "protocol/codes.h"

static uint32_t heard_count;
static uint8_t heard_first[HEARD_SHOWN];
static int heard_only_calls;

void heard_clear(void) {
    heard_count = 0;
    heard_only_calls = 1;
}

void heard_note(uint8_t b) {
    if (heard_count < HEARD_SHOWN)
        heard_first[heard_count] = b;
    // The count stops at its largest value rather than wrap back to nothing heard.
    if (heard_count != 0xFFFFFFFFu)
        heard_count++;
    if (b != CMD_SYNC)
        heard_only_calls = 0;
}

void heard_report(silence_place place) {
    const unsigned long count = heard_count;
    const char* plural = count == 1 ? "" : "s";
    if (count == 0 && place == SILENCE_IN_SEARCH) {
        fprintf(stderr,
                "Nothing came back: check the wiring, the port, the speed and the board's power\n");
    } else if (count == 0) {
        fprintf(stderr,
                "Nothing came back after the bootloader's last answer: the board may have reset "
                "or lost its power\n");
    } else if (heard_only_calls) {
        fprintf(stderr,
                "Only the host's own EA came back (%lu byte%s), an echo: the board may be running "
                "its program instead of the bootloader; reset it\n",
                count, plural);
    } else {
        // The first bytes as the trace shows them, with " ..." when more came.
        fprintf(stderr, "Bytes that are no answer came back (%lu byte%s:", count, plural);
        for (uint32_t i = 0; i < heard_count && i < HEARD_SHOWN; i++)
            fprintf(stderr, " %2.2X", heard_first[i]);
        fprintf(stderr,
                "%s): perhaps another speed; the bootloader's is fixed when it is built, see "
                "docs/firmware.md\n",
                heard_count > HEARD_SHOWN ? " ..." : "");
    }
}
