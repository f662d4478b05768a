// The advice lines: what the run says on standard error, after a phase's own line, about what
// went wrong and what to do about it. They stand in one table (advice.cpp), a row each, keyed by
// the advice enum below: a further line of advice is a further key and its row. Each row is one
// whole line; a row with figures in it is a printf format, whose conversions its key names.
#ifndef HEXPUSH_CONSOLE_ADVICE_H
#define HEXPUSH_CONSOLE_ADVICE_H

#include <stdint.h>

enum advice : uint8_t {
    ADVICE_NO_READ_COMMAND,       // nothing answered the read command
    ADVICE_SEARCH_HEARD_NOTHING,  // the search gave up and the line brought nothing
    ADVICE_REPLY_HEARD_NOTHING,   // a reply wait gave up, and the bootloader had answered before
    // Rows with figures: only the host's calls came back (%lu the count, %s "s" or ""); other
    // bytes came back (the same, then %s the first of them, " XX" each, %s " ..." or "").
    ADVICE_HEARD_ECHO,
    ADVICE_HEARD_OTHER_BYTES,
};

// Prints the row of which, a row without figures, on standard error.
void print_advice(advice which);
// The row of which, for a row with figures: the format to print with them.
const char* advice_format(advice which);

#endif
