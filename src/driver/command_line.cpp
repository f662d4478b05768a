// Splitting a command line into words.
#include "driver/command_line.h"

static bool is_blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int form_words(char* text, char** words) {
    int n = 0;
    char* p = text;
    while (n < MAX_COMMAND_WORDS) {
        while (*p != '\0' && is_blank(*p))
            p++;
        if (*p == '\0')
            break;
        words[n++] = p;
        while (*p != '\0' && !is_blank(*p))
            p++;
        if (*p == '\0')
            break;
        *p++ = '\0';
    }
    words[n] = nullptr;
    return n;
}

int form_option_words(const char* text, char* copy, char** words) {
    int length = 0;
    while (text[length] != '\0') {
        if (length == MAX_OPTION_TEXT) {
            words[0] = nullptr;
            return -1;
        }
        copy[length] = text[length];
        length++;
    }
    copy[length] = '\0';
    int n = form_words(copy, words);
    if (n == MAX_COMMAND_WORDS) {
        // form_words stops after the last word it takes; anything but blanks after it is a word
        // too many.
        const char* rest = words[n - 1];
        while (*rest != '\0')
            rest++;
        for (rest++; rest < copy + length; rest++) {
            if (!is_blank(*rest)) {
                words[0] = nullptr;
                return -1;
            }
        }
    }
    return n;
}

void form_word_list(char* name, char* const* given, int given_count, char** list) {
    int n = 0;
    list[n++] = name;
    for (int i = 0; i < given_count && i < MAX_COMMAND_WORDS; i++)
        list[n++] = given[i];
    list[n] = nullptr;
}
