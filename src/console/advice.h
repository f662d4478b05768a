// The advice lines: what the run says on standard error, after a phase's own line, about what
// went wrong and what to do about it. They stand in one table (advice.cpp), a row each, keyed by
// the advice enum below: a further line of advice is a further key and its row. Each row is one
// whole line; a row with figures in it is a printf format, whose conversions its key names.
//
// The rows after a refused block or start command are keyed to the refusal byte as well (the
// bytes of HEXPUSH's bootloader firmware, docs/protocol.md and docs/firmware.md), and to a range
// of the refused block's last word where one byte has several rows: the first row whose byte and
// range match is the one printed. A reply that no row names is shown on its phase's line alone.
#ifndef HEXPUSH_CONSOLE_ADVICE_H
#define HEXPUSH_CONSOLE_ADVICE_H

#include <stdint.h>

enum advice : uint8_t {
    ADVICE_NO_READ_COMMAND,       // nothing answered the read command
    ADVICE_SEARCH_HEARD_NOTHING,  // the search gave up and the line brought nothing
    ADVICE_SEARCH_OTHER_CAUSES,   // after it: a board that runs its program, another crystal
    ADVICE_REPLY_HEARD_NOTHING,   // a reply wait gave up, and the bootloader had answered before
    // Rows with figures: only the host's calls came back (%lu the count, %s "s" or ""); other
    // bytes came back (the same, then %s the first of them, " XX" each, %s " ..." or "").
    ADVICE_HEARD_ECHO,
    ADVICE_HEARD_OTHER_BYTES,
    // The refusal rows. Those of an address (F3) have figures: %04X the block's first word and
    // %04X its last.
    ADVICE_REFUSED_COUNT,              // F1: the block's byte count
    ADVICE_REFUSED_CHECKSUM,           // F2: its data against its checksum
    ADVICE_REFUSED_ADDRESS_4K_REGION,  // F3, ending where only a 4K part refuses
    ADVICE_REFUSED_ADDRESS_REGION,     // F3, ending in the top 512 words of program memory
    ADVICE_REFUSED_ADDRESS_NO_MEMORY,  // F3, ending between the ID words and the EEPROM
    ADVICE_REFUSED_ADDRESS_EEPROM,     // F3, ending in the EEPROM: the marker, or past its end
    ADVICE_WRITE_FAILED,               // F4: memory did not read back as written
    ADVICE_REFUSED_INCOMPLETE,         // F5: a block cut, or with broken bytes
    ADVICE_REFUSED_SESSION,            // F6: a start command in a session that was not clean
};

// Prints the row of which, a row without figures, on standard error.
void print_advice(advice which);
// The row of which, for a row with figures: the format to print with them.
const char* advice_format(advice which);

// Whether a row answers the refusal byte reply of a block whose last word is last_word; if so,
// *which is set to the first such row.
bool refusal_advice(uint8_t reply, uint16_t last_word, advice* which);
// After a block's wrong reply, whose line standard output holds: that
// line flushed, then the row of refusal_advice on standard error, with the block's first and last
// word where it takes them; nothing for a reply that no row answers.
void print_refusal_advice(uint8_t reply, uint16_t first_word, uint16_t last_word);
// The same after the start command's wrong reply: a row that names a block is not printed.
void print_start_refusal_advice(uint8_t reply);

#endif
