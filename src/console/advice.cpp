// The table of advice lines, and the choice of a refusal's row.
//
// The refusal bytes and the memory figures in the refusal rows are those of HEXPUSH's bootloader
// firmware as docs/protocol.md and docs/firmware.md give them: the program includes nothing of
// firmware/, and tests/console checks the rows against firmware/replies.inc, memory_map.inc and
// parts.def.
#include "console/advice.h"

#include <stdio.h>

struct advice_row {
    advice which;
    // The refusal byte that the row answers, 0 for a row that answers none; and the range of the
    // refused block's last word in which it does.
    uint8_t refusal;
    uint16_t last_from;
    uint16_t last_to;
    const char* line;
};

static const advice_row ADVICE_ROWS[] = {
    {ADVICE_NO_READ_COMMAND, 0, 0, 0,
     "It does not answer the read command: --verify and --read need HEXPUSH's own bootloader, "
     "built with the command\n"},
    {ADVICE_SEARCH_HEARD_NOTHING, 0, 0, 0,
     "Nothing came back: check the wiring, the port, the speed and the board's power\n"},
    {ADVICE_SEARCH_OTHER_CAUSES, 0, 0, 0,
     "After a download that ended well the board runs its program, which answers nothing: reset "
     "it while hexpush calls; a bootloader built for another crystal answers nothing either\n"},
    {ADVICE_REPLY_HEARD_NOTHING, 0, 0, 0,
     "Nothing came back after the bootloader's last answer: the board may have reset or lost its "
     "power\n"},
    {ADVICE_HEARD_ECHO, 0, 0, 0,
     "Only the host's own EA came back (%lu byte%s), an echo: the board may be running its "
     "program instead of the bootloader; reset it\n"},
    {ADVICE_HEARD_OTHER_BYTES, 0, 0, 0,
     "Bytes that are no answer came back (%lu byte%s:%s%s): perhaps another speed; the "
     "bootloader's is fixed when it is built, see docs/firmware.md\n"},
    {ADVICE_REFUSED_COUNT, 0xF1, 0x0000, 0xFFFF,
     "The block's byte count came damaged: a frame damaged on the line; check the wiring and the "
     "speed, and download again\n"},
    {ADVICE_REFUSED_CHECKSUM, 0xF2, 0x0000, 0xFFFF,
     "The block's data did not match its checksum: a frame damaged on the line; download again, "
     "and if it stays, lower the speed or check the cable\n"},
    // A 4K part's region and the flash past it are program memory on an 8K part, which takes
    // them: a block that ends there is refused by a 4K part only.
    {ADVICE_REFUSED_ADDRESS_4K_REGION, 0xF3, 0x0E00, 0x1DFF,
     "The block 0x%04X-0x%04X reaches the bootloader's region or past the flash of a 4K part "
     "(PIC16F873/874), whose region starts at 0x0E00: keep the program below 0x0E00\n"},
    {ADVICE_REFUSED_ADDRESS_REGION, 0xF3, 0x0000, 0x1FFF,
     "The block 0x%04X-0x%04X reaches the bootloader's region: keep the program below 0x1E00 on "
     "an 8K part (PIC16F876/877), below 0x0E00 on a 4K part (PIC16F873/874)\n"},
    {ADVICE_REFUSED_ADDRESS_NO_MEMORY, 0xF3, 0x2000, 0x20FF,
     "The block 0x%04X-0x%04X lies where the chip has no memory: of 0x2000-0x20FF only the ID "
     "words 0x2000-0x2003 and the configuration word 0x2007 are taken\n"},
    {ADVICE_REFUSED_ADDRESS_EEPROM, 0xF3, 0x2100, 0xFFFF,
     "The block 0x%04X-0x%04X reaches the download marker or past the EEPROM: keep EEPROM data "
     "below 0x21FE on an 8K part, below 0x217E on a 4K part\n"},
    {ADVICE_WRITE_FAILED, 0xF4, 0x0000, 0xFFFF,
     "The chip's memory did not read back as written: worn flash or EEPROM, a supply too low for "
     "writing, or self-writes forbidden by the configuration word (see docs/firmware.md)\n"},
    {ADVICE_REFUSED_INCOMPLETE, 0xF5, 0x0000, 0xFFFF,
     "The block came cut short or with broken bytes: check the cable, the adapter's flow "
     "control, and that no other program uses the port; download again\n"},
    {ADVICE_REFUSED_SESSION, 0xF6, 0x0000, 0xFFFF,
     "The bootloader would not start a program from a session that was not clean: a byte was "
     "damaged, lost or added on the line, or the session had closed; download again\n"},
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

bool refusal_advice(uint8_t reply, uint16_t last_word, advice* which) {
    if (reply == 0)
        return false;
    for (const advice_row& row : ADVICE_ROWS) {
        if (row.refusal == reply && last_word >= row.last_from && last_word <= row.last_to) {
            *which = row.which;
            return true;
        }
    }
    return false;
}

// The address rows, the only refusal rows with figures: a block's first and last word.
static bool names_a_block(advice which) {
    return which == ADVICE_REFUSED_ADDRESS_4K_REGION || which == ADVICE_REFUSED_ADDRESS_REGION ||
           which == ADVICE_REFUSED_ADDRESS_NO_MEMORY || which == ADVICE_REFUSED_ADDRESS_EEPROM;
}

void print_refusal_advice(uint8_t reply, uint16_t first_word, uint16_t last_word) {
    advice which;
    if (!refusal_advice(reply, last_word, &which))
        return;
    fflush(stdout);
    fprintf(stderr, advice_format(which), static_cast<unsigned>(first_word),
            static_cast<unsigned>(last_word));
}

void print_start_refusal_advice(uint8_t reply) {
    advice which;
    if (!refusal_advice(reply, 0, &which) || names_a_block(which))
        return;
    fflush(stdout);
    print_advice(which);
}
