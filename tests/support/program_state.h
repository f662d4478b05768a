// Puts every static of the program back to its start-up value, so that each test starts as a
// fresh run would; resets the machine double too.
#ifndef HEXPUSH_TESTS_SUPPORT_PROGRAM_STATE_H
#define HEXPUSH_TESTS_SUPPORT_PROGRAM_STATE_H

void reset_program_state();

#endif
