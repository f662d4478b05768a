// A bitmap of the image's addresses, and the queries over it.
#include "image/word_index.h"

#include <string.h>

#include "image/word_image.h"

static uint8_t held[INDEX_END / 8];
static unsigned beyond_count;
static uint16_t first_beyond;
static unsigned repeated_count;

void reset_word_index_state(void) {
    memset(held, 0, sizeof held);
    beyond_count = 0;
    first_beyond = 0;
    repeated_count = 0;
}

static int is_held(uint16_t address) {
    return (held[address >> 3] >> (address & 7)) & 1;
}

void index_image(void) {
    reset_word_index_state();
    for (unsigned k = 0; k < word_count; k++) {
        uint16_t address = word_image[k].word_address;
        if (address >= INDEX_END) {
            if (beyond_count == 0 || address < first_beyond)
                first_beyond = address;
            beyond_count++;
            continue;
        }
        if (is_held(address))
            repeated_count++;
        held[address >> 3] = static_cast<uint8_t>(held[address >> 3] | (1u << (address & 7)));
    }
}

unsigned words_between(uint16_t first, uint16_t end) {
    unsigned count = 0;
    for (unsigned address = first; address < end && address < INDEX_END; address++)
        count += static_cast<unsigned>(is_held(static_cast<uint16_t>(address)));
    return count;
}

int next_run(uint16_t from, uint16_t end, uint16_t* run_first, uint16_t* run_last) {
    if (end > INDEX_END)
        end = INDEX_END;
    unsigned address = from;
    while (address < end && !is_held(static_cast<uint16_t>(address)))
        address++;
    if (address >= end)
        return 0;
    *run_first = static_cast<uint16_t>(address);
    while (address + 1 < end && is_held(static_cast<uint16_t>(address + 1)))
        address++;
    *run_last = static_cast<uint16_t>(address);
    return 1;
}

unsigned words_beyond_index(void) {
    return beyond_count;
}

uint16_t first_word_beyond_index(void) {
    return first_beyond;
}

unsigned repeated_words(void) {
    return repeated_count;
}
