// Low latency on Linux: the ASYNC_LOW_LATENCY flag of the serial driver.
#include <linux/serial.h>
#include <sys/ioctl.h>

#include "platform/posix/low_latency.h"

int ask_low_latency(int fd) {
    struct serial_struct info;
    if (ioctl(fd, TIOCGSERIAL, &info) != 0)
        return -1;
    int saved = info.flags;
    if (!(info.flags & ASYNC_LOW_LATENCY)) {
        info.flags |= ASYNC_LOW_LATENCY;
        (void)ioctl(fd, TIOCSSERIAL, &info);
    }
    // These are the flags from before the change, given even when the driver refused it, since the
    // result of setting them is ignored.
    return saved;
}

void restore_low_latency(int fd, int saved_flags) {
    struct serial_struct info;
    if (ioctl(fd, TIOCGSERIAL, &info) != 0)
        return;
    if ((info.flags & ASYNC_LOW_LATENCY) == (saved_flags & ASYNC_LOW_LATENCY))
        return;
    // Only this bit comes from the saved flags; the others are as just read, so changes made to
    // them meanwhile are kept.
    info.flags = (info.flags & ~ASYNC_LOW_LATENCY) | (saved_flags & ASYNC_LOW_LATENCY);
    (void)ioctl(fd, TIOCSSERIAL, &info);
}
