// Line speeds on Linux: a rate that termios has a constant for is set with it, so that every
// tool (stty among them) reads the line's speed back; termios2 with BOTHER takes any other rate.
// The kernel's own header for termios2 clashes with <termios.h>, so this file declares only what
// it uses of that interface.
#include <sys/ioctl.h>

#include "platform/posix/line_speed.h"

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

struct speed_constant {
    unsigned long baud;
    speed_t constant;
};

const speed_constant SPEED_CONSTANTS[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

}  // namespace

int apply_termios_with_speed(int fd, const struct termios& settings, unsigned long baud) {
    for (const speed_constant& s : SPEED_CONSTANTS) {
        if (s.baud == baud) {
            struct termios t = settings;
            // No input speed of its own (an earlier BOTHER rate): input follows the output.
            t.c_cflag &= ~(KERNEL_CBAUD << IBSHIFT);
            if (cfsetispeed(&t, s.constant) != 0 || cfsetospeed(&t, s.constant) != 0)
                return -1;
            return tcsetattr(fd, TCSANOW, &t);
        }
    }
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
