// Keeping what came back during a silence, and saying what it means.
#include "console/heard_bytes.h"

#include <stdio.h>
#include <string.h>

#include "console/advice.h"

static uint32_t heard_count;
static uint8_t heard_first[HEARD_SHOWN];
static int heard_only_calls;

void reset_heard_bytes_state(void) {
    heard_count = 0;
    memset(heard_first, 0, sizeof heard_first);
    heard_only_calls = 0;
}

void heard_clear(void) {
    heard_count = 0;
    heard_only_calls = 1;
}

void heard_note(uint8_t b, bool own_call) {
    if (heard_count < HEARD_SHOWN)
        heard_first[heard_count] = b;
    // The count stops at its largest value rather than wrap back to nothing heard.
    if (heard_count != 0xFFFFFFFFu)
        heard_count++;
    if (!own_call)
        heard_only_calls = 0;
}

// The first bytes as the trace shows them, " XX" each, into text for the advice row's %s: the
// DOS build's C library has no sprintf.
static void show_first(char* text) {
    static const char DIGITS[] = "0123456789ABCDEF";
    for (uint32_t i = 0; i < heard_count && i < HEARD_SHOWN; i++) {
        *text++ = ' ';
        *text++ = DIGITS[heard_first[i] >> 4];
        *text++ = DIGITS[heard_first[i] & 0x0F];
    }
    *text = '\0';
}

void heard_report(bool bootloader_answered) {
    const unsigned long count = heard_count;
    const char* plural = count == 1 ? "" : "s";
    if (count == 0 && !bootloader_answered) {
        print_advice(ADVICE_SEARCH_HEARD_NOTHING);
        print_advice(ADVICE_SEARCH_OTHER_CAUSES);
    } else if (count == 0) {
        print_advice(ADVICE_REPLY_HEARD_NOTHING);
    } else if (heard_only_calls) {
        fprintf(stderr, advice_format(ADVICE_HEARD_ECHO), count, plural);
    } else {
        char shown[3 * HEARD_SHOWN + 1];
        show_first(shown);
        fprintf(stderr, advice_format(ADVICE_HEARD_OTHER_BYTES), count, plural, shown,
                heard_count > HEARD_SHOWN ? " ..." : "");
    }
}
