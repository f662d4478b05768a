// Line speeds on Linux: termios2 with BOTHER takes any rate. The kernel's own header for it
// clashes with <termios.h>, so this file declares only what it uses of that interface.
#include <sys/ioctl.h>

#include "platform/host/line_speed.h"

namespace {

// The kernel's struct termios2, as <asm/termbits.h> has it.
struct kernel_termios2 {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};

const unsigned long GET_TERMIOS2 = _IOR('T', 0x2A, kernel_termios2);
const unsigned long SET_TERMIOS2 = _IOW('T', 0x2B, kernel_termios2);

constexpr tcflag_t KERNEL_CBAUD = 0010017;
constexpr tcflag_t KERNEL_BOTHER = 0010000;
constexpr int IBSHIFT = 16;

}  // namespace

int apply_termios_with_speed(int fd, const struct termios& settings, unsigned long baud) {
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        return -1;
    kernel_termios2 t2;
    if (ioctl(fd, GET_TERMIOS2, &t2) != 0)
        return -1;
    t2.c_cflag &= ~(KERNEL_CBAUD | (KERNEL_CBAUD << IBSHIFT));
    t2.c_cflag |= KERNEL_BOTHER | (KERNEL_BOTHER << IBSHIFT);
    t2.c_ispeed = static_cast<speed_t>(baud);
    t2.c_ospeed = static_cast<speed_t>(baud);
    if (ioctl(fd, SET_TERMIOS2, &t2) != 0)
        return -1;
    return 0;
}

unsigned long read_line_speed(int fd) {
    kernel_termios2 t2;
    if (ioctl(fd, GET_TERMIOS2, &t2) != 0)
        return 0;
    return t2.c_ospeed;
}
