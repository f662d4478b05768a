// The DOS runtime's getenv: the program's environment is a block of its own, outside the data
// segment, at the segment that the program segment prefix holds at offset 0x2C. Its strings,
// NAME=value, each closed by a zero, end with an empty one. A value is handed over as a copy in
// the data segment, as every object the program reaches is there.
#include <stdint.h>
#include <stdlib.h>

#include "dos_calls.h"

namespace {

enum : uint16_t { PREFIX_ENVIRONMENT = 0x2C, ENVIRONMENT_LIMIT = 0x8000 };

// Holds the last value found; a longer value is cut to fit.
char value_copy[GETENV_VALUE_LIMIT + 1];

// The offset of the value when the string at offset at is name=value, else 0.
uint16_t value_offset(uint16_t environment, uint16_t at, const char* name) {
    for (; *name != '\0'; name++, at++) {
        if (far_read_byte(environment, at) != static_cast<uint8_t>(*name))
            return 0;
    }
    return far_read_byte(environment, at) == '=' ? static_cast<uint16_t>(at + 1) : 0;
}

// The offset of the string after the one at offset at.
uint16_t next_string(uint16_t environment, uint16_t at) {
    while (at < ENVIRONMENT_LIMIT && far_read_byte(environment, at) != '\0')
        at++;
    return static_cast<uint16_t>(at + 1);
}

char* copied_value(uint16_t environment, uint16_t at) {
    uint16_t n = 0;
    for (; n < GETENV_VALUE_LIMIT && at < ENVIRONMENT_LIMIT; n++, at++) {
        value_copy[n] = static_cast<char>(far_read_byte(environment, at));
        if (value_copy[n] == '\0')
            return value_copy;
    }
    value_copy[n] = '\0';
    return value_copy;
}

}  // namespace

char* getenv(const char* name) {
    uint16_t environment = far_read_word(code_segment(), PREFIX_ENVIRONMENT);
    if (environment == 0 || name[0] == '\0')
        return nullptr;
    for (uint16_t at = 0; at < ENVIRONMENT_LIMIT && far_read_byte(environment, at) != '\0';
         at = next_string(environment, at)) {
        uint16_t value = value_offset(environment, at, name);
        if (value != 0)
            return copied_value(environment, value);
    }
    return nullptr;
}
