// Linux: device files in /dev, the terminals that the kernel knows in /sys/class/tty.
#include "platform/posix/port_device.h"

device_folders system_device_folders() {
    return {"/dev", "/sys/class/tty"};
}
