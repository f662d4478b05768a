// The keyboard on POSIX (back_end.h): standard input when it is a terminal, looked at with poll()
// and taken a byte at a time; otherwise there are no keys.
#include <poll.h>
#include <unistd.h>

#include "platform/model/back_end.h"

namespace {

bool keyboard_is_terminal = false;

}  // namespace

void start_keyboard(void) {
    keyboard_is_terminal = isatty(STDIN_FILENO);
}

int key_present(void) {
    if (!keyboard_is_terminal)
        return 0;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

uint8_t take_key(void) {
    unsigned char c = 0;
    if (keyboard_is_terminal && read(STDIN_FILENO, &c, 1) != 1)
        c = 0;
    return c;
}
