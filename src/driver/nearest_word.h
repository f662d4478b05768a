// The nearest of a list of spellings to a word that was typed, for the messages of --strict:
// "--verfy" is one step from "--verify". A step is a character put in, left out, changed or two
// neighbours swapped; letters compare without regard to case, but a word that differs in case
// alone is still one to suggest. Only words and spellings of at most NEAREST_WORD_LENGTH
// characters are compared; no heap, a few hundred bytes of static state.
#ifndef HEXPUSH_DRIVER_NEAREST_WORD_H
#define HEXPUSH_DRIVER_NEAREST_WORD_H

enum { NEAREST_WORD_LENGTH = 40, FAR_APART = 255 };

// The steps from word to spelling, or FAR_APART when either is longer than NEAREST_WORD_LENGTH.
int word_distance(const char* word, const char* spelling);

// 1 when steps is few enough for a spelling of the given length, not counting its leading
// dashes, to be suggested: at most one step for 1 to 5 such characters, two from 6 on; never for
// a spelling that has none.
int near_enough(int steps, const char* spelling);

// The index of the nearest of spellings[0 .. count-1] that is near enough to word, the first of
// equals winning; -1 when none is.
int nearest_spelling(const char* word, const char* const* spellings, int count);

#endif
