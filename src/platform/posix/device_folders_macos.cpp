// macOS: device files in /dev, and no list of terminals; its serial driver names each port
// cu.NAME and tty.NAME.
#include "platform/posix/port_device.h"

device_folders system_device_folders() {
    return {"/dev", ""};
}
