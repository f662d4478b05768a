// Reading command-line words into the settings.
#include "driver/settings.h"

#include <stdio.h>
#include <string.h>

const char* port_name = "com1";
const char* speed_text = "9600";
const char* hex_file_name;

// The file name with ".HEX" added. A name too long for this buffer is cut, but what is kept is
// still longer than any path the host can open, so a cut name can only fail to open.
static char file_name_buffer[4096 + sizeof ".HEX"];

static void set_file_name(const char* word) {
    if (strchr(word, '.') != nullptr) {
        hex_file_name = word;
        return;
    }
    size_t length = strlen(word);
    size_t room = sizeof file_name_buffer - sizeof ".HEX";
    if (length > room)
        length = room;
    memcpy(file_name_buffer, word, length);
    memcpy(file_name_buffer + length, ".HEX", sizeof ".HEX");
    hex_file_name = file_name_buffer;
}

void parse_argument(const char* word) {
    if (word[0] != '-') {
        if (hex_file_name != nullptr) {
            printf("Extra argument ignored: \"%s\"\n", word);
        } else {
            set_file_name(word);
        }
        return;
    }
    switch (word[1]) {
        case 'D':
            if (strcmp(word, "-DEBUG_MODE=1") == 0) {
                debug_mode = 1;
            } else if (strcmp(word, "-DEBUG_MODE=2") == 0) {
                debug_mode = 2;
            }
            break;
        case 'P':
        case 'p':
            port_name = word + 2;
            break;
        case 'S':
        case 's':
            speed_text = word + 2;
            break;
        default:
            printf("Unknown argument %s:\"%s\"\n", "", word);
            break;
    }
}

uint16_t speed_value(const char* text) {
    while (*text == ' ' || *text == '\t')
        text++;
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        text++;
    }
    uint16_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = static_cast<uint16_t>(value * 10 + (*text - '0'));
        text++;
    }
    return negative ? static_cast<uint16_t>(-value) : value;
}
