// Puts every static of the program back to its start-up value, so that each test starts as a
// fresh run would, through each subsystem's one reset (reset_driver, reset_console, ...), with
// the settings at their defaults; resets the machine double too. Loads the worked example into the
// image as reading its file would.
#ifndef HEXPUSH_TESTS_SUPPORT_PROGRAM_STATE_H
#define HEXPUSH_TESTS_SUPPORT_PROGRAM_STATE_H

void reset_program_state();

// Appends the worked example's words to the image, in file order.
void load_worked_example_image();

#endif
