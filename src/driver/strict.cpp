// The errors of --strict and the known words that they suggest.
#include "driver/strict.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "driver/nearest_word.h"
#include "driver/settings.h"
#include "serial/port.h"

static unsigned error_count;

void reset_strict_state(void) {
    error_count = 0;
}

unsigned strict_errors(void) {
    return error_count;
}

int words_hold(char* const* words, const char* word) {
    for (char* const* w = words; *w != nullptr; w++) {
        if (strcmp(*w, word) == 0)
            return 1;
    }
    return 0;
}

// The words that the command line knows, as the suggestions spell them. A name that ends in "="
// takes a value, which form shows.
struct known_word {
    const char* name;
    const char* form;
};

static const known_word KNOWN_WORDS[] = {
    {"-DEBUG_MODE=", "-DEBUG_MODE=1 or -DEBUG_MODE=2"},
    {"--timeout=", "--timeout=SECONDS"},
    {"--progress", "--progress"},
    {"--reset=", "--reset=dtr or --reset=rts"},
    {"--dtr-rts-off", "--dtr-rts-off"},
    {"--inhx32", "--inhx32"},
    {"--verify", "--verify"},
    {"--skip-unchanged", "--skip-unchanged"},
    {"--read=", "--read=FILE"},
    {"--help", "--help"},
    {"--version", "--version"},
    {"--strict", "--strict"},
    {"--check", "--check"},
};

enum { KNOWN_COUNT = sizeof KNOWN_WORDS / sizeof KNOWN_WORDS[0] };

// The start of an error line: what it is, the word, and where it stands.
static void begin_error(const char* what, const char* word) {
    error_count++;
    fflush(stdout);
    fprintf(stderr, "%s \"%s\"%s%s", what, word, word_source[0] != '\0' ? " " : "", word_source);
}

void strict_unknown(const char* word) {
    begin_error("Unknown argument", word);
    // The name of a word with a value is what comes up to its "=", the "=" too.
    const char* equals = strchr(word, '=');
    static char name[NEAREST_WORD_LENGTH + 2];
    size_t length = equals != nullptr ? static_cast<size_t>(equals - word) + 1 : strlen(word);
    if (length >= sizeof name)
        length = sizeof name - 1;
    memcpy(name, word, length);
    name[length] = '\0';
    const char* names[KNOWN_COUNT];
    for (int k = 0; k < KNOWN_COUNT; k++) {
        names[k] = KNOWN_WORDS[k].name;
        if (strcmp(name, KNOWN_WORDS[k].name) != 0)
            continue;
        // A known word: either its value is not one it takes, or it stands where it is not taken.
        if (equals != nullptr)
            fprintf(stderr, ": not a value of %s\n", KNOWN_WORDS[k].form);
        else
            fprintf(stderr, ": taken on the command line only\n");
        return;
    }
    int nearest = nearest_spelling(name, names, KNOWN_COUNT);
    if (nearest < 0) {
        fprintf(stderr, "\n");
        return;
    }
    const known_word& known = KNOWN_WORDS[nearest];
    size_t known_length = strlen(known.name);
    // "--timout=5" suggests "--timeout=5": the value as typed after the known name.
    if (known.name[known_length - 1] == '=' && equals != nullptr && equals[1] != '\0')
        fprintf(stderr, ": did you mean %s%s?\n", known.name, equals + 1);
    else
        fprintf(stderr, ": did you mean %s?\n", known.form);
}

void strict_extra(const char* word) {
    begin_error("Extra argument", word);
    fprintf(stderr, ": hexpush takes one HEX file\n");
}

void strict_nothing_after(const char* word) {
    begin_error("Nothing after", word);
    if (word[1] == 'S' || word[1] == 's')
        fprintf(stderr, ": the speed follows it with no blank between, as in -S115200\n");
    else
        fprintf(stderr, ": the port follows it with no blank between, as in -P/dev/ttyUSB0\n");
}

// The speed written in decimal digits into text, which holds at least 11 characters.
static void speed_digits(uint32_t speed, char* text) {
    char reversed[11];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + speed % 10);
        speed /= 10;
    } while (speed != 0);
    while (n > 0)
        *text++ = reversed[--n];
    *text = '\0';
}

int strict_speed_listed(const char* word) {
    const char* text = word + 2;
    uint32_t value = 0;
    int digits = 0;
    for (const char* p = text; *p >= '0' && *p <= '9' && digits <= 6; p++, digits++)
        value = value * 10 + static_cast<uint32_t>(*p - '0');
    if (digits > 0 && text[digits] == '\0' &&
        listed_speed(static_cast<uint16_t>(value & 0xFFFF)) == value)
        return 1;

    begin_error("Speed not in the table", word);
    enum { MOST_SPEEDS = 16 };
    static char texts[MOST_SPEEDS][11];
    const char* spellings[MOST_SPEEDS];
    int count = 0;
    for (; count < MOST_SPEEDS && speed_of_row(count) != 0; count++) {
        speed_digits(speed_of_row(count), texts[count]);
        spellings[count] = texts[count];
    }
    int nearest = nearest_spelling(text, spellings, count);
    if (nearest >= 0) {
        fprintf(stderr, ": did you mean %c%c%s?\n", word[0], word[1], spellings[nearest]);
        return 0;
    }
    fprintf(stderr, ": the speeds are");
    for (int k = 0; k < count; k++)
        fprintf(stderr, "%s %s", k == 0 ? "" : ",", spellings[k]);
    fprintf(stderr, "\n");
    return 0;
}
