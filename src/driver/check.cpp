// The report of --check.
#include "driver/check.h"

#include <stdio.h>

#include "driver/config_word.h"
#include "driver/part_fit.h"
#include "driver/unwritten_words.h"
#include "firmware/memory_map.inc"
#include "image/hex_reader.h"
#include "image/last_word.h"
#include "image/word_image.h"
#include "image/word_index.h"

static const char* plural(unsigned count) {
    return count == 1 ? "" : "s";
}

// The runs of addresses from first up to end, one line each, the addresses shown less offset
// (the data EEPROM's bytes count from 0), with four hex digits, or two for bytes.
static void print_runs(uint16_t first, uint16_t end, uint16_t offset, const char* unit) {
    const int bytes = offset != 0;
    uint16_t run_first;
    uint16_t run_last;
    for (uint16_t from = first; next_run(from, end, &run_first, &run_last);
         from = static_cast<uint16_t>(run_last + 1)) {
        unsigned count = static_cast<unsigned>(run_last - run_first + 1);
        unsigned shown_first = static_cast<unsigned>(run_first - offset);
        unsigned shown_last = static_cast<unsigned>(run_last - offset);
        printf(bytes ? "  0x%02X" : "  0x%04X", shown_first);
        if (count > 1)
            printf(bytes ? "-0x%02X" : "-0x%04X", shown_last);
        printf("  %u %s%s\n", count, unit, plural(count));
        if (run_last + 1 >= end)
            break;
    }
}

static void print_program_memory(void) {
    unsigned count = words_between(0, ID_BASE);
    printf("Program memory: %u word%s\n", count, plural(count));
    print_runs(0, ID_BASE, 0, "word");
}

static void print_id_words(void) {
    unsigned count = words_between(ID_BASE, ID_BASE + ID_COUNT);
    if (count == 0) {
        printf("ID words: none\n");
        return;
    }
    printf("ID words:");
    for (uint16_t address = ID_BASE; address < ID_BASE + ID_COUNT; address++) {
        uint16_t word;
        if (last_word_at(address, &word))
            printf(" 0x%04X=0x%04X", address, word);
    }
    printf(", %s\n", UNWRITTEN_ID_WORDS);
}

static void print_configuration(void) {
    uint16_t word;
    if (!last_word_at(CONFIG_ADDRESS, &word)) {
        printf("Configuration word: none\n");
        return;
    }
    printf("Configuration word: 0x%04X, %s\n", word, UNWRITTEN_CONFIGURATION_WORD);
    print_configuration_word(word);
}

static void print_eeprom(void) {
    unsigned count = words_between(EEPROM_BASE, INDEX_END);
    printf("Data EEPROM: %u byte%s\n", count, plural(count));
    print_runs(EEPROM_BASE, INDEX_END, EEPROM_BASE, "byte");
}

static void print_outside(void) {
    unsigned inside = words_between(ID_BASE + ID_COUNT, CONFIG_ADDRESS) +
                      words_between(CONFIG_ADDRESS + 1, EEPROM_BASE);
    if (inside + words_beyond_index() == 0)
        return;
    printf("Where the chip has no memory: %u word%s\n", inside + words_beyond_index(),
           plural(inside + words_beyond_index()));
    print_runs(ID_BASE + ID_COUNT, CONFIG_ADDRESS, 0, "word");
    print_runs(CONFIG_ADDRESS + 1, EEPROM_BASE, 0, "word");
    if (words_beyond_index() != 0)
        printf("  0x%04X and up  %u word%s\n", first_word_beyond_index(), words_beyond_index(),
               plural(words_beyond_index()));
}

// Opens the account of one reason that keeps the program from a part, when count is not 0: the
// separator after what came before on the line, and the count with its unit. 1 when it printed.
static int begin_reason(unsigned count, const char* unit, int* first) {
    if (count == 0)
        return 0;
    printf("%s%u %s%s ", *first ? ": " : ", ", count, unit, plural(count));
    *first = 0;
    return 1;
}

static void print_parts(void) {
    printf("Parts (program memory below the bootloader, data EEPROM below its marker):\n");
    for (int k = 0; k < PART_COUNT; k++) {
        const part_row& part = PART_ROWS[k];
        part_misfit misfit;
        unsigned boot = bootloader_start(part);
        unsigned marker = marker_start(part);
        printf("  %-8s ", part.name);
        if (fit_on_part(part, &misfit)) {
            printf("fits: program 0x0000-0x%04X, EEPROM 0x00-0x%02X\n", boot - 1u, marker - 1u);
            continue;
        }
        printf("does not fit");
        int first = 1;
        if (begin_reason(misfit.in_bootloader, "word", &first))
            printf("in the bootloader's region 0x%04X-0x%04X", boot, part.flash_words - 1u);
        if (begin_reason(misfit.past_flash, "word", &first))
            printf("past its program memory (0x%04X words)",
                   static_cast<unsigned>(part.flash_words));
        if (begin_reason(misfit.in_marker, "EEPROM byte", &first))
            printf("in the download marker (EEPROM 0x%02X-0x%02X)", marker, part.eeprom_bytes - 1u);
        if (begin_reason(misfit.past_eeprom, "EEPROM byte", &first))
            printf("past its data EEPROM (%u bytes)", static_cast<unsigned>(part.eeprom_bytes));
        if (begin_reason(misfit.without_memory, "word", &first))
            printf("where the chip has no memory");
        printf("\n");
    }
}

int check_hex_file(const char* file_name) {
    if (!read_hex_file(file_name, HEX_RECORDS_INHX32))
        return 0;
    index_image();
    printf("File: %s\n", file_name);
    if (address_records_read() != 0)
        printf("Records: %u INHX32 address record%s: needs --inhx32\n", address_records_read(),
               plural(address_records_read()));
    else
        printf("Records: data and end of file only: needs no --inhx32\n");
    print_program_memory();
    print_id_words();
    print_configuration();
    print_eeprom();
    print_outside();
    if (repeated_words() != 0)
        printf("Given more than once: %u word%s (the last one counts)\n", repeated_words(),
               plural(repeated_words()));
    print_parts();
    return 1;
}
