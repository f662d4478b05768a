// The three phases of a download: finding the bootloader, writing the word image block by
// block, and starting the loaded program. Each returns only on success; the write and start
// phases end the run with status 1 on a wrong reply, after their message and nothing more sent.
//
// The image goes out in blocks (protocol/block.h), one frame each: CMD_WRITE, address high,
// address low, byte count, the 8-bit sum of the data, then each word high byte first.
#ifndef HEXPUSH_PROTOCOL_PHASES_H
#define HEXPUSH_PROTOCOL_PHASES_H

#include <stdint.h>

#include "protocol/codes.h"

void find_bootloader(void);
void write_image(void);
// The write phase of --skip-unchanged: only the blocks that the plan sends
// (protocol/send_plan.h), in image order, each as write_image sends it.
void write_planned_image(void);
void activate_program(void);

#endif
