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

}  // namespace

char* getenv(const char* name) {
    uint16_t environment = far_read_word(code_segment(), PREFIX_ENVIRONMENT);
    if (environment == 0)
        return nullptr;
    uint16_t at = 0;
    while (at < ENVIRONMENT_LIMIT && far_read_byte(environment, at) != '\0') {
        // Compare NAME with name up to its "=", then step to the next string whatever the result.
        uint16_t i = 0;
        while (name[i] != '\0' && far_read_byte(environment, static_cast<uint16_t>(at + i)) ==
                                      static_cast<uint8_t>(name[i]))
            i++;
        uint16_t value = static_cast<uint16_t>(at + i + 1);
        bool found =
            name[i] == '\0' && far_read_byte(environment, static_cast<uint16_t>(at + i)) == '=';
        if (found) {
            uint16_t n = 0;
            while (n < GETENV_VALUE_LIMIT && value + n < ENVIRONMENT_LIMIT) {
                char c =
                    static_cast<char>(far_read_byte(environment, static_cast<uint16_t>(value + n)));
                if (c == '\0')
                    break;
                value_copy[n++] = c;
            }
            value_copy[n] = '\0';
            return value_copy;
        }
        while (at < ENVIRONMENT_LIMIT && far_read_byte(environment, at) != '\0')
            at++;
        at++;
    }
    return nullptr;
}
