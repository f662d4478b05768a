// The identity command's request and its reply.
#include "protocol/identity_request.h"

#include "protocol/codes.h"
#include "protocol/reply_check.h"
#include "serial/byte_io.h"

enum { IDENTITY_FIELDS = 11 };  // the reply's bytes before its check

static uint16_t pair_at(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

int identity_is_sound(const bootloader_identity* identity) {
    return identity->version >= 1 && identity->program_words <= PROGRAM_WORDS_END &&
           identity->region_first <= identity->program_words &&
           identity->eeprom_bytes <= EEPROM_END - EEPROM_FIRST &&
           identity->marker_bytes <= identity->eeprom_bytes;
}

identity_outcome ask_identity(bootloader_identity* identity) {
    int heard = 0;
    for (uint8_t tries = 0; tries < READ_TRIES; tries++) {
        send_byte(CMD_IDENTIFY);
        uint8_t reply[IDENTITY_FIELDS];
        reply_check check = {0, 0};
        int heard_now = 0;
        const int came =
            take_reply_bytes(IDENTITY_REPLY_TICKS, reply, IDENTITY_FIELDS, &check, &heard_now);
        if (!heard_now && !heard)
            return IDENTITY_SILENT;
        heard = 1;
        if (came && reply[0] == REPLY_IDENTITY && reply_check_agrees(&check)) {
            bootloader_identity taken;
            taken.version = pair_at(reply + 1);
            taken.program_words = pair_at(reply + 3);
            taken.region_first = pair_at(reply + 5);
            taken.eeprom_bytes = pair_at(reply + 7);
            taken.marker_bytes = reply[9];
            taken.commands = reply[10];
            if (identity_is_sound(&taken)) {
                *identity = taken;
                return IDENTITY_TAKEN;
            }
        }
        let_reply_fall_quiet();
    }
    return IDENTITY_DAMAGED;
}
