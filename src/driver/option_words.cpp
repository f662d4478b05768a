// Taking the words of HEXPUSH_OPTIONS into the settings.
#include "driver/option_words.h"

#include <stdio.h>

#include "driver/command_line.h"
#include "driver/settings.h"
#include "driver/strict.h"

static const char* option_text;

// The variable's words, formed once a run. The settings keep pointers into them, so they last
// for the whole run.
static char copy[MAX_OPTION_TEXT + 1];
static char* words[MAX_COMMAND_WORDS + 1];
enum { NOT_FORMED = -2 };
static int option_word_count = NOT_FORMED;  // -1: the text was not taken

void reset_option_words_state(void) {
    option_text = nullptr;
    option_word_count = NOT_FORMED;
}

static int formed_words(void) {
    if (option_word_count == NOT_FORMED)
        option_word_count = form_option_words(option_text, copy, words);
    return option_word_count;
}

int option_words_hold(const char* word) {
    if (option_text == nullptr || formed_words() < 0)
        return 0;
    return words_hold(words, word);
}

void set_option_text(const char* text) {
    option_text = text;
    option_word_count = NOT_FORMED;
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
    int count = formed_words();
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
