// "No response", the line of a reply wait whose cycle of attempts drew no byte, before the
// command byte goes again (protocol/command.h). It ends the line that stood open; at diagnostic
// level 2 the trace of the byte sent again opens the next at once.
#ifndef HEXPUSH_CONSOLE_NO_RESPONSE_H
#define HEXPUSH_CONSOLE_NO_RESPONSE_H

void show_no_response(void);

#endif
