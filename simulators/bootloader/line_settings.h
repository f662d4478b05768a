// Checks the line settings that the host chose, as the target's side of the line sees them: a real
// chip at another speed or frame would hear garbage, so bytes taken while they are wrong are not
// acted on. On a Linux pseudo-terminal the master reads back what the host set on the slave; the
// kernel forces 8 data bits and no parity there, so only the speed, stop bits and processing can
// be seen wrong on one.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_LINE_SETTINGS_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_LINE_SETTINGS_H

#include <termios.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace target {

struct line_settings {
    unsigned long baud = 0;
    unsigned data_bits = 8;
    char parity = 'N';  // N, E or O
    unsigned stop_bits = 2;
    std::vector<std::string> processing;  // names of the flags that keep the line from being raw
};

line_settings settings_from(const termios& t, unsigned long baud);

// Reads fd's settings now; nothing when fd is not a terminal.
std::optional<line_settings> read_line_settings(int fd);

// "9600 8N2 raw", or "9600 8N2 ICANON,ECHO" when not raw.
std::string describe(const line_settings& settings);

// What keeps the settings from being raw 8N2 at expected_baud, one phrase each
// ("line is 57600 baud, expected 9600"); empty when they are right.
std::vector<std::string> problems(const line_settings& settings, unsigned long expected_baud);

// Bytes that arrived while the settings were wrong, and what was wrong with them.
struct line_trouble {
    unsigned long bytes = 0;
    std::set<std::string> problems;
};

}  // namespace target

#endif
