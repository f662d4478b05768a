// The notice for the words of a HEX file that a bootloader does not write.
#include "driver/unwritten_words.h"

#include <stdint.h>
#include <stdio.h>

#include "firmware/memory_map.inc"
#include "image/last_word.h"

static uint8_t told;

void reset_unwritten_words_state(void) {
    told = 0;
}

static int holds_id_words(void) {
    uint16_t word;
    for (uint16_t address = ID_BASE; address < ID_BASE + ID_COUNT; address++) {
        if (last_word_at(address, &word))
            return 1;
    }
    return 0;
}

void tell_unwritten_words(const char* file_name) {
    if (told)
        return;
    uint16_t configuration;
    int has_configuration = last_word_at(CONFIG_ADDRESS, &configuration);
    int has_ids = holds_id_words();
    if (!has_configuration && !has_ids)
        return;
    told = 1;
    // Whatever the program printed before comes first, also with both streams sent to one file.
    fflush(stdout);
    if (has_configuration && has_ids)
        fprintf(stderr,
                "The configuration word 0x%04X and the ID words in %s are not written: the chip "
                "keeps those it was burned with\n",
                configuration, file_name);
    else if (has_configuration)
        fprintf(stderr, "The configuration word 0x%04X in %s is " UNWRITTEN_CONFIGURATION_WORD "\n",
                configuration, file_name);
    else
        fprintf(stderr, "The ID words in %s are " UNWRITTEN_ID_WORDS "\n", file_name);
}
