// One reset for the driver: the settings at their defaults (set_default_settings), the text of
// HEXPUSH_OPTIONS, --read's file, --strict's errors and the notice of unwritten words, each by the
// reset beside its variables. For the tests (tests/support/program_state); a run sets its defaults
// itself when it starts.
#ifndef HEXPUSH_DRIVER_STATE_RESET_H
#define HEXPUSH_DRIVER_STATE_RESET_H

void reset_driver(void);

#endif
