// What runs between the start-up code (start.S) and the program: the command tail copied out as a
// text, the program's name from its environment, static constructors, then the program's entry
// (program_entry.h), whose result is the exit status.
#include <stdint.h>
#include <stdlib.h>

#include "dos_calls.h"
#include "program_entry.h"

extern "C" {
// Filled by the start-up code from the program segment prefix: length, text, carriage return.
char command_tail[128];
extern void (*init_array_start[])(void);
extern void (*init_array_end[])(void);
[[noreturn]] void program_start(void);
}

namespace {

enum : uint16_t { PREFIX_ENVIRONMENT = 0x2C, ENVIRONMENT_LIMIT = 0x8000, NAME_SIZE = 80 };

// DOS 3 and later follow the environment's strings (each closed by a zero, the last by a second
// zero) with a word count and the program's own path. An empty text when that is not there.
void read_program_name(char* name) {
    name[0] = '\0';
    uint16_t environment = far_read_word(code_segment(), PREFIX_ENVIRONMENT);
    if (environment == 0)
        return;
    uint16_t at = 0;
    while (far_read_byte(environment, at) != '\0') {
        while (far_read_byte(environment, at) != '\0') {
            if (++at == ENVIRONMENT_LIMIT)
                return;
        }
        at++;
    }
    at++;
    if (far_read_word(environment, at) == 0)
        return;
    at = static_cast<uint16_t>(at + 2);
    for (int i = 0; i < NAME_SIZE - 1; i++) {
        name[i] = static_cast<char>(far_read_byte(environment, static_cast<uint16_t>(at + i)));
        if (name[i] == '\0')
            return;
    }
    name[NAME_SIZE - 1] = '\0';
}

}  // namespace

void program_start(void) {
    static char text[sizeof command_tail];
    unsigned length = static_cast<uint8_t>(command_tail[0]);
    if (length > sizeof command_tail - 2)
        length = sizeof command_tail - 2;
    unsigned n = 0;
    while (n < length && command_tail[1 + n] != '\r') {
        text[n] = command_tail[1 + n];
        n++;
    }
    text[n] = '\0';
    static char name[NAME_SIZE];
    read_program_name(name);

    for (void (**constructor)(void) = init_array_start; constructor != init_array_end;
         constructor++)
        (*constructor)();
    exit(dos_program_entry(text, name));
}
