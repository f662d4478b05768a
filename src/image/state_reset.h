// One reset for the image: the word image that the HEX reader fills and the HEX writer's record,
// each put back to its start by the reset beside its variables. For the tests
// (tests/support/program_state); the program starts so.
#ifndef HEXPUSH_IMAGE_STATE_RESET_H
#define HEXPUSH_IMAGE_STATE_RESET_H

void reset_image(void);

#endif
