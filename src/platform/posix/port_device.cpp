// The device behind the UART that the program chose (port_device.h).
#include "platform/posix/port_device.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/pc_hardware.h"

namespace {

// Texts that name no file in the device folder: the PC's own names for its ports (which always
// stand for the built-in ones), the empty text, the folder itself and its parent.
bool is_never_a_device_name(const char* text) {
    return text[0] == '\0' || strcmp(text, ".") == 0 || strcmp(text, "..") == 0 ||
           strcasecmp(text, "com1") == 0 || strcasecmp(text, "com2") == 0;
}

// How the names that serial drivers give their devices begin: ttyS0, ttyUSB0, ttyACM0, ttyAMA0
// and macOS' tty.usbserial-1410; cu.usbserial-1410 and the BSDs' cuaU0; Bluetooth's rfcomm0.
bool looks_like_a_device_name(const char* text) {
    for (const char* start : {"tty", "cu", "rfcomm"}) {
        if (strncmp(text, start, strlen(start)) == 0)
            return true;
    }
    return false;
}

// The path with every link followed; empty, with errno set, when it leads to nothing.
std::string real_path(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// name, a file directly in the device folder, is a serial port: a terminal that the kernel knows
// with hardware behind it (a UART, a USB adapter, a Bluetooth link), not a console, a virtual
// terminal or a pseudo-terminal, which have none.
bool is_serial_port(const std::string& name, const device_folders& folders) {
    if (folders.tty_class.empty())
        return name.compare(0, 3, "cu.") == 0 || name.compare(0, 4, "tty.") == 0;
    struct stat st;
    return stat((folders.tty_class + "/" + name + "/device").c_str(), &st) == 0;
}

}  // namespace

port_device device_for_port(uint16_t base, const char* port_text, const device_folders& folders) {
    port_device chosen;
    if (base == COM2_BASE) {
        chosen.path = folders.dev + "/ttyS1";
        return chosen;
    }
    if (strchr(port_text, '/') != nullptr) {
        chosen.path = port_text;
        return chosen;
    }
    if (is_never_a_device_name(port_text)) {
        chosen.path = folders.dev + "/ttyS0";
        return chosen;
    }
    chosen.path = folders.dev + "/" + port_text;
    const std::string resolved = real_path(chosen.path);
    if (resolved.empty()) {
        const int error = errno;
        if (looks_like_a_device_name(port_text)) {
            chosen.refusal = line_open_status::cannot_open;
            chosen.error = error;
        } else {
            chosen.path = folders.dev + "/ttyS0";
        }
        return chosen;
    }
    // The name must lead to a file directly in the device folder, whose name there is the one
    // the kernel knows it by.
    const std::string folder = real_path(folders.dev) + "/";
    const bool in_folder = resolved.size() > folder.size() &&
                           resolved.compare(0, folder.size(), folder) == 0 &&
                           resolved.find('/', folder.size()) == std::string::npos;
    if (!in_folder || !is_serial_port(resolved.substr(folder.size()), folders))
        chosen.refusal = line_open_status::not_a_serial_port;
    return chosen;
}
