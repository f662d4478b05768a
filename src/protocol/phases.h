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
// A new session after a byte that a bootloader may have taken as one that means nothing (the
// identity request of --skip-unchanged, to one without the command): CMD_SYNC, up to
// SYNC_AGAIN_TRIES times, each awaited as a call of the search is, until REPLY_SYNC comes. It
// shows nothing, and a bootloader that answers only its first call still listens: 1 when it
// answered, 0 when not, and the download goes on either way.
enum { SYNC_AGAIN_TRIES = 3 };
int call_bootloader_again(void);
void write_image(void);
// The write phase of --skip-unchanged: only the blocks that the plan sends
// (protocol/send_plan.h), in image order, each as write_image sends it.
void write_planned_image(void);
void activate_program(void);

#endif
