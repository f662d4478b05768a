// Forming the command-line words: a maximal run of non-blank characters is a word, the blanks
// being space, tab, line feed, vertical tab, form feed and carriage return; there is no quoting
// or escape, and at most MAX_COMMAND_WORDS words are taken.
//
// The text of HEXPUSH_OPTIONS is split by the same rules, from a copy, and is taken whole or not
// at all: a text of more than MAX_OPTION_TEXT characters or of more than MAX_COMMAND_WORDS words
// gives no words, so that no word is ever cut short or dropped without the user knowing.
#ifndef HEXPUSH_DRIVER_COMMAND_LINE_H
#define HEXPUSH_DRIVER_COMMAND_LINE_H

enum { MAX_COMMAND_WORDS = 28, MAX_OPTION_TEXT = 255 };

// Splits text in place (each word's end becomes a zero) into words[0 .. n-1] and sets words[n]
// to null; words must hold MAX_COMMAND_WORDS + 1 entries. Returns n.
int form_words(char* text, char** words);

// Splits a copy of text into words[0 .. n-1] and sets words[n] to null; text itself is left as
// it is. copy must hold MAX_OPTION_TEXT + 1 characters, words MAX_COMMAND_WORDS + 1 entries.
// Returns n, or -1 with words[0] null when the text is too long or holds too many words.
int form_option_words(const char* text, char* copy, char** words);

// The list that the download sequence walks: name, then at most MAX_COMMAND_WORDS of the given
// words, then null. list must hold MAX_COMMAND_WORDS + 2 entries.
void form_word_list(char* name, char* const* given, int given_count, char** list);

#endif
