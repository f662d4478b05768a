// Decoding the configuration word's bits into words.
#include "driver/config_word.h"

#include <stdio.h>

static unsigned bits(uint16_t word, unsigned low, unsigned count) {
    return (word >> low) & ((1u << count) - 1u);
}

static const char* on_off(unsigned on) {
    return on ? "on" : "off";
}

// CP1:CP0 of the 16F87x: which top part of program memory is protected.
static const char* f87x_protection(unsigned pair) {
    static const char* const TEXTS[] = {"all program memory", "the top half", "the top 256 words",
                                        "off"};
    return TEXTS[pair];
}

// WRT1:WRT0 of the 16F87xA: which bottom part of program memory the chip cannot write.
static const char* f87xa_write_protection(unsigned pair) {
    static const char* const TEXTS[] = {"the bottom half", "the bottom quarter",
                                        "the bottom 256 words", "off"};
    return TEXTS[pair];
}

void print_configuration_word(uint16_t word) {
    static const char* const OSCILLATORS[] = {"LP", "XT", "HS", "RC"};
    printf("  oscillator %s, watchdog timer %s, power-up timer %s, brown-out reset %s\n",
           OSCILLATORS[bits(word, 0, 2)], on_off(bits(word, 2, 1)), on_off(!bits(word, 3, 1)),
           on_off(bits(word, 6, 1)));
    printf("  low-voltage programming %s, data EEPROM protection %s, in-circuit debugger %s\n",
           on_off(bits(word, 7, 1)), on_off(!bits(word, 8, 1)), on_off(!bits(word, 11, 1)));

    unsigned high_pair = bits(word, 12, 2);
    unsigned low_pair = bits(word, 4, 2);
    if (high_pair == low_pair)
        printf("  16F87x:  code protection %s", f87x_protection(high_pair));
    else
        printf("  16F87x:  code protection bits differ (13-12 %u%u, 5-4 %u%u)", high_pair >> 1,
               high_pair & 1, low_pair >> 1, low_pair & 1);
    printf(", self-write %s\n", bits(word, 9, 1) ? "allowed" : "off");

    printf("  16F87xA: code protection %s, write protection %s\n",
           bits(word, 13, 1) ? "off" : "all program memory",
           f87xa_write_protection(bits(word, 9, 2)));
}
