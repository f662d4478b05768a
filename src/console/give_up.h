// The silence limit's give-up (protocol/silence_limit.h): the open line ended, standard output
// written out, then on standard error one line that says where the run gave up, and the line of
// advice on what the line brought meanwhile (console/heard_bytes.h). The search's names the port
// as the machine opened it (port_device_name); the write phase's says how many of the image's
// blocks were written; the start command's that all were and the program was not started.
#ifndef HEXPUSH_CONSOLE_GIVE_UP_H
#define HEXPUSH_CONSOLE_GIVE_UP_H

#include <stdint.h>

// Where the run waits for the bootloader: the phase that gives up.
enum silence_place : uint8_t { SILENCE_IN_SEARCH, SILENCE_IN_WRITE, SILENCE_IN_START };

// limit_seconds: the limit that was reached; blocks_written of blocks_total: the write phase's
// account (the start's message takes blocks_total alone).
void show_give_up(silence_place place, uint16_t limit_seconds, uint16_t blocks_written,
                  uint16_t blocks_total);

#endif
