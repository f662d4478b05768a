// Which device the UART that the program chose stands for on a Linux or macOS host, decided from
// the UART's base and the port text before anything is opened.
//
// COM2's UART is the second built-in port. COM1's is the path that the text names when it holds
// a "/", or else, for a bare name, the device of that name in the device folder, but only when
// that is a serial port: a terminal with hardware behind it, never a console, a virtual terminal,
// a pseudo-terminal or any other kind of device. A bare name that is no serial port is refused
// without being opened, and so is one that looks like a device's name (tty..., cu..., rfcomm...)
// and names nothing there, so that a mistyped adapter never turns into another port. Any other
// text (com1 and com2 in any case, com3, the empty text) is the first built-in port, as on the
// PC. The text is never read for a port name: the base alone chose the port.
#ifndef HEXPUSH_PLATFORM_POSIX_PORT_DEVICE_H
#define HEXPUSH_PLATFORM_POSIX_PORT_DEVICE_H

#include <stdint.h>

#include <string>

#include "platform/model/back_end.h"

// Where the system keeps its device files and what it knows of its terminals.
struct device_folders {
    std::string dev;  // the device files: /dev
    // The kernel's list of terminals, one folder per name, with a "device" entry for those that
    // have hardware behind them: /sys/class/tty. Empty where the system keeps none (macOS); a
    // serial port is then told by the name its driver gives it, cu.NAME or tty.NAME.
    std::string tty_class;
};

// The system's own folders (one file per system).
device_folders system_device_folders();

struct port_device {
    std::string path;  // the device, as every message about the port names it
    // opened: path is the device to open; otherwise why it is refused without being opened.
    line_open_status refusal = line_open_status::opened;
    int error = 0;  // for cannot_open: the errno that tells why
};

port_device device_for_port(uint16_t base, const char* port_text, const device_folders& folders);

#endif
