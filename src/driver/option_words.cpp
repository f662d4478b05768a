// Taking the words of HEXPUSH_OPTIONS into the settings.
#include "driver/option_words.h"

#include <stdio.h>

#include "driver/command_line.h"
#include "driver/settings.h"

static const char* option_text;

void reset_option_words_state(void) {
    option_text = nullptr;
}

void set_option_text(const char* text) {
    option_text = text;
}

// A word that can set a setting: one that begins with "-" and is not one of the words that are
// acted on alone, whatever words the settings know.
static bool may_set_a_setting(char* word) {
    char* alone[] = {word, nullptr};
    return word[0] == '-' && find_information_word(alone) == INFORMATION_NONE;
}

void take_option_words(void) {
    if (option_text == nullptr)
        return;
    // The settings keep pointers into the words, so both last for the whole run.
    static char copy[MAX_OPTION_TEXT + 1];
    static char* words[MAX_COMMAND_WORDS + 1];
    int count = form_option_words(option_text, copy, words);
    if (count < 0) {
        printf("%s ignored: longer than %d characters or %d words\n", OPTIONS_VARIABLE,
               MAX_OPTION_TEXT, MAX_COMMAND_WORDS);
        return;
    }
    word_source = "in " OPTIONS_VARIABLE;
    for (int i = 0; i < count; i++) {
        if (may_set_a_setting(words[i]))
            parse_argument(words[i]);
        else
            report_unknown(words[i]);
    }
    word_source = "";
}
