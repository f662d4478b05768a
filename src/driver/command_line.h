// Forming the command-line words: a maximal run of non-blank characters is a word, the blanks
// being space, tab, line feed, vertical tab, form feed and carriage return; there is no quoting
// or escape, and at most MAX_COMMAND_WORDS words are taken.
#ifndef HEXPUSH_DRIVER_COMMAND_LINE_H
#define HEXPUSH_DRIVER_COMMAND_LINE_H

enum { MAX_COMMAND_WORDS = 28 };

// Splits text in place (each word's end becomes a zero) into words[0 .. n-1] and sets words[n]
// to null; words must hold MAX_COMMAND_WORDS + 1 entries. Returns n.
int form_words(char* text, char** words);

// The list that the download sequence walks: name, then at most MAX_COMMAND_WORDS of the given
// words, then null. list must hold MAX_COMMAND_WORDS + 2 entries.
void form_word_list(char* name, char* const* given, int given_count, char** list);

#endif
