// Reading command-line words into the settings.
#include "driver/settings.h"

#include <stdio.h>
#include <string.h>

#include "console/trace.h"
#include "driver/strict.h"
#include "platform/machine.h"
#include "serial/byte_io.h"

const char* port_name;
const char* speed_text;
const char* hex_file_name;
uint16_t timeout_seconds;
uint8_t progress_wanted;
reset_line_choice reset_line_wanted;
uint8_t lines_held_off;
uint8_t inhx32_wanted;
uint8_t verify_wanted;
const char* read_file_name;
uint8_t skip_unchanged_wanted;
uint8_t strict_wanted;
uint8_t check_wanted;

// 1 when hex_file_name is the file word with ".HEX" added, in file_name_buffer.
static uint8_t hex_extension_added;

void set_default_settings(void) {
    port_name = "com1";
    speed_text = "9600";
    hex_file_name = nullptr;
    timeout_seconds = 0;
    progress_wanted = 0;
    reset_line_wanted = RESET_LINE_NONE;
    lines_held_off = 0;
    inhx32_wanted = 0;
    verify_wanted = 0;
    read_file_name = nullptr;
    skip_unchanged_wanted = 0;
    strict_wanted = 0;
    check_wanted = 0;
    hex_extension_added = 0;
    set_diagnostic_level(0);
}

void set_diagnostic_level(int16_t level) {
    debug_mode = level;
    set_byte_trace(level == 2 ? trace_byte : nullptr);
}

// The file name with ".HEX" added. A name too long for this buffer is cut, but what is kept is
// still longer than any path the host can open, so a cut name can only fail to open.
static char file_name_buffer[HEXPUSH_PATH_ROOM + sizeof ".HEX"];

static void set_file_name(const char* word) {
    if (strchr(word, '.') != nullptr) {
        hex_file_name = word;
        hex_extension_added = 0;
        return;
    }
    size_t length = strlen(word);
    size_t room = sizeof file_name_buffer - sizeof ".HEX";
    if (length > room)
        length = room;
    memcpy(file_name_buffer, word, length);
    memcpy(file_name_buffer + length, ".HEX", sizeof ".HEX");
    hex_file_name = file_name_buffer;
    hex_extension_added = 1;
}

static int file_is_there(const char* path) {
    file_facts facts;
    look_at_file(path, &facts);
    return facts.kind != FILE_NONE;
}

const char* hex_file_to_read(void) {
    if (!hex_extension_added || file_is_there(hex_file_name))
        return hex_file_name;
    char* extension = file_name_buffer + strlen(file_name_buffer) - (sizeof ".HEX" - 1);
    memcpy(extension, ".hex", sizeof ".hex");
    if (!file_is_there(file_name_buffer))
        memcpy(extension, ".HEX", sizeof ".HEX");
    return hex_file_name;
}

const char* word_source = "";

void reset_settings_state(void) {
    set_default_settings();
    word_source = "";
    memset(file_name_buffer, 0, sizeof file_name_buffer);
}

// For the command line's words the empty first text gives "Unknown argument :" with the blank
// before the colon: the message exactly as users have always seen it and their scripts match it.
void report_unknown(const char* word) {
    if (strict_wanted) {
        strict_unknown(word);
        return;
    }
    printf("Unknown argument %s:\"%s\"\n", word_source, word);
}

// The value of a word that starts with name, or null when it does not.
static const char* value_after(const char* word, const char* name) {
    size_t length = strlen(name);
    return strncmp(word, name, length) == 0 ? word + length : nullptr;
}

// A whole number from 1 to 65535, digits only; 0 for anything else.
static uint16_t seconds_value(const char* text) {
    uint32_t value = 0;
    if (*text == '\0')
        return 0;
    for (; *text != '\0'; text++) {
        if (*text < '0' || *text > '9')
            return 0;
        value = value * 10 + static_cast<uint32_t>(*text - '0');
        if (value > 0xFFFF)
            return 0;
    }
    return static_cast<uint16_t>(value);
}

static void parse_long_word(const char* word) {
    const char* timeout = value_after(word, "--timeout=");
    const char* reset = value_after(word, "--reset=");
    const char* read = value_after(word, "--read=");
    if (strcmp(word, "--help") == 0 || strcmp(word, "--version") == 0) {
        return;  // acted on before the words are handled
    } else if (strcmp(word, "--progress") == 0) {
        progress_wanted = 1;
    } else if (strcmp(word, "--dtr-rts-off") == 0) {
        lines_held_off = 1;
    } else if (strcmp(word, "--inhx32") == 0) {
        inhx32_wanted = 1;
    } else if (strcmp(word, "--verify") == 0) {
        verify_wanted = 1;
    } else if (strcmp(word, "--skip-unchanged") == 0) {
        skip_unchanged_wanted = 1;
    } else if (strcmp(word, "--strict") == 0) {
        strict_wanted = 1;
    } else if (strcmp(word, "--check") == 0) {
        check_wanted = 1;
    } else if (read != nullptr && *read != '\0') {
        read_file_name = read;
    } else if (timeout != nullptr && seconds_value(timeout) != 0) {
        timeout_seconds = seconds_value(timeout);
    } else if (reset != nullptr && strcmp(reset, "dtr") == 0) {
        reset_line_wanted = RESET_LINE_DTR;
    } else if (reset != nullptr && strcmp(reset, "rts") == 0) {
        reset_line_wanted = RESET_LINE_RTS;
    } else {
        report_unknown(word);
    }
}

information_word find_information_word(char* const* words) {
    for (char* const* word = words; *word != nullptr; word++) {
        if (strcmp(*word, "--help") == 0)
            return INFORMATION_HELP;
        if (strcmp(*word, "--version") == 0)
            return INFORMATION_VERSION;
    }
    return INFORMATION_NONE;
}

void parse_argument(const char* word) {
    if (word[0] != '-') {
        if (hex_file_name != nullptr && strict_wanted) {
            strict_extra(word);
        } else if (hex_file_name != nullptr) {
            printf("Extra argument ignored: \"%s\"\n", word);
        } else {
            set_file_name(word);
        }
        return;
    }
    switch (word[1]) {
        case 'D':
            if (strcmp(word, "-DEBUG_MODE=1") == 0) {
                set_diagnostic_level(1);
            } else if (strcmp(word, "-DEBUG_MODE=2") == 0) {
                set_diagnostic_level(2);
            } else if (strict_wanted) {
                report_unknown(word);  // passed over in silence without --strict
            }
            break;
        case 'P':
        case 'p':
            if (strict_wanted && word[2] == '\0')
                strict_nothing_after(word);
            port_name = word + 2;
            break;
        case 'S':
        case 's':
            if (strict_wanted && word[2] == '\0')
                strict_nothing_after(word);
            else if (strict_wanted)
                (void)strict_speed_listed(word);
            speed_text = word + 2;
            break;
        case '-':
            parse_long_word(word);
            break;
        default:
            report_unknown(word);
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
