// The plan of --skip-unchanged: which frames of the image go to the chip. The compare phase
// (plan_image) asks the chip for the checksum of each run (protocol/image_runs.h) that a checksum
// can prove, and marks for sending every run whose checksum differs from the image's, whose
// checksum got no intact answer or a refusal, and every run that no checksum can prove. So a
// run is left out only when the chip gave, intact, the very sums of that run's words.
//
// When no run is to be sent, the image's first block is sent all the same (a frame that changes
// nothing writes nothing): our firmware takes the start command only in a session that took a
// frame or on a chip whose last download was complete, and a chip that holds the whole image
// after a download cut before its start command has no complete download. An image of no words
// sends no frame, as without the plan.
#ifndef HEXPUSH_PROTOCOL_SEND_PLAN_H
#define HEXPUSH_PROTOCOL_SEND_PLAN_H

#include <stdint.h>

#include "protocol/identity_request.h"

// The compare phase, for a bootloader whose identity lists the checksum command; its line and
// marks go to the console (console/skip_lines.h).
void plan_image(const bootloader_identity* identity);

// Whether the block that starts at row, of the run numbered run (from 0, in image order), is to
// be sent.
int plan_sends_block(uint16_t run, uint16_t row);

// The blocks that the plan sends.
uint16_t planned_blocks(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_send_plan_state(void);

#endif
