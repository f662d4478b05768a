// One reset for the protocol: the last command byte, the read command's refusal and check, the
// verify's account, the image's repeated addresses, the plan of --skip-unchanged and the
// silence limit, each put back to its start by the reset that stands
// beside its variables. For the tests (tests/support/program_state); the program starts so.
#ifndef HEXPUSH_PROTOCOL_STATE_RESET_H
#define HEXPUSH_PROTOCOL_STATE_RESET_H

void reset_protocol(void);

#endif
