// The configuration word of a PIC16F87x or 16F87xA (word address 0x2007) in words, for --check:
// what a program's HEX file asks of the chip. The two families share the oscillator (FOSC1:FOSC0),
// the watchdog (WDTE), the power-up timer (PWRTE, on when clear), brown-out reset (BODEN/BOREN),
// low-voltage programming (LVP), the data EEPROM's protection (CPD, on when clear) and the
// in-circuit debugger (DEBUG, on when clear); they differ in code protection, two pairs CP1:CP0
// (bits 13-12 and 5-4) on the 16F87x and one bit CP (13) on the 16F87xA, and in self-write, the
// 16F87x's WRT (bit 9) allowing it and the 16F87xA's WRT1:WRT0 (bits 10-9) protecting the bottom
// of program memory (DS30292 and DS39582, the configuration word register).
#ifndef HEXPUSH_DRIVER_CONFIG_WORD_H
#define HEXPUSH_DRIVER_CONFIG_WORD_H

#include <stdint.h>

// Prints the word's settings on four lines, each indented by two blanks: two for what both
// families share, then one for each family's code and write protection.
void print_configuration_word(uint16_t word);

#endif
