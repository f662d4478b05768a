// Line speeds on macOS: IOSSIOSPEED sets any rate after the rest of the settings are applied.
#include <IOKit/serial/ioss.h>
#include <sys/ioctl.h>

#include "platform/posix/line_speed.h"

int apply_termios_with_speed(int fd, const struct termios& settings, unsigned long baud) {
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        return -1;
    speed_t speed = static_cast<speed_t>(baud);
    return ioctl(fd, IOSSIOSPEED, &speed) == 0 ? 0 : -1;
}

unsigned long read_line_speed(int fd) {
    struct termios t;
    if (tcgetattr(fd, &t) != 0)
        return 0;
    return cfgetospeed(&t);
}
