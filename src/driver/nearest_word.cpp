// The distance between a typed word and a known spelling, and the nearest spelling.
#include "driver/nearest_word.h"

#include <string.h>

static char folded(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

static int smallest(int a, int b) {
    return a < b ? a : b;
}

int word_distance(const char* word, const char* spelling) {
    int n = static_cast<int>(strlen(word));
    int m = static_cast<int>(strlen(spelling));
    if (n > NEAREST_WORD_LENGTH || m > NEAREST_WORD_LENGTH)
        return FAR_APART;
    // Three rows of the table of distances between prefixes: the one before the last, the last
    // and the one being filled, enough for the swap of two neighbours.
    static unsigned char rows[3][NEAREST_WORD_LENGTH + 1];
    unsigned char* before = rows[0];
    unsigned char* last = rows[1];
    unsigned char* row = rows[2];
    for (int j = 0; j <= m; j++)
        last[j] = static_cast<unsigned char>(j);
    for (int i = 1; i <= n; i++) {
        row[0] = static_cast<unsigned char>(i);
        for (int j = 1; j <= m; j++) {
            int changed = folded(word[i - 1]) == folded(spelling[j - 1]) ? 0 : 1;
            int steps = smallest(smallest(last[j] + 1, row[j - 1] + 1), last[j - 1] + changed);
            if (i > 1 && j > 1 && folded(word[i - 1]) == folded(spelling[j - 2]) &&
                folded(word[i - 2]) == folded(spelling[j - 1]))
                steps = smallest(steps, before[j - 2] + 1);
            row[j] = static_cast<unsigned char>(steps);
        }
        unsigned char* spent = before;
        before = last;
        last = row;
        row = spent;
    }
    return last[m];
}

int near_enough(int steps, const char* spelling) {
    while (*spelling == '-')
        spelling++;
    int length = static_cast<int>(strlen(spelling));
    if (length == 0)
        return 0;
    return steps <= (length >= 6 ? 2 : 1);
}

int nearest_spelling(const char* word, const char* const* spellings, int count) {
    int best = -1;
    int best_steps = FAR_APART;
    for (int k = 0; k < count; k++) {
        int steps = word_distance(word, spellings[k]);
        if (steps < best_steps && near_enough(steps, spellings[k])) {
            best = k;
            best_steps = steps;
        }
    }
    return best;
}
