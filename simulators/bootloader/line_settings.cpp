// Reading termios into line settings and judging them.
#include "simulators/bootloader/line_settings.h"

#include "platform/posix/line_speed.h"
#include "simulators/bootloader/text.h"

namespace target {

namespace {

struct termios_flag {
    tcflag_t termios::*field;
    tcflag_t mask;
    const char* name;
};

// Every flag that changes bytes on their way through a line in non-canonical mode.
constexpr termios_flag PROCESSING_FLAGS[] = {
    {&termios::c_lflag, ICANON, "ICANON"},   {&termios::c_lflag, ECHO, "ECHO"},
    {&termios::c_lflag, ISIG, "ISIG"},       {&termios::c_oflag, OPOST, "OPOST"},
    {&termios::c_iflag, IXON, "IXON"},       {&termios::c_iflag, IXOFF, "IXOFF"},
    {&termios::c_iflag, ICRNL, "ICRNL"},     {&termios::c_iflag, INLCR, "INLCR"},
    {&termios::c_iflag, IGNCR, "IGNCR"},     {&termios::c_iflag, ISTRIP, "ISTRIP"},
    {&termios::c_cflag, CRTSCTS, "CRTSCTS"},
};

unsigned data_bits_of(tcflag_t cflag) {
    switch (cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        default:
            return 8;
    }
}

std::string join(const std::vector<std::string>& names, const char* separator) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
}

}  // namespace

line_settings settings_from(const termios& t, unsigned long baud) {
    line_settings s;
    s.baud = baud;
    s.data_bits = data_bits_of(t.c_cflag);
    s.parity = (t.c_cflag & PARENB) == 0 ? 'N' : (t.c_cflag & PARODD) != 0 ? 'O' : 'E';
    s.stop_bits = (t.c_cflag & CSTOPB) != 0 ? 2 : 1;
    for (const termios_flag& flag : PROCESSING_FLAGS) {
        if ((t.*flag.field & flag.mask) != 0)
            s.processing.push_back(flag.name);
    }
    return s;
}

std::optional<line_settings> read_line_settings(int fd) {
    termios t;
    if (tcgetattr(fd, &t) != 0)
        return std::nullopt;
    return settings_from(t, read_line_speed(fd));
}

std::string describe(const line_settings& s) {
    return std::to_string(s.baud) + ' ' + std::to_string(s.data_bits) + s.parity +
           std::to_string(s.stop_bits) + ' ' +
           (s.processing.empty() ? "raw" : join(s.processing, ","));
}

std::vector<std::string> problems(const line_settings& s, unsigned long expected_baud) {
    std::vector<std::string> found;
    if (s.baud != expected_baud) {
        found.push_back("line is " + std::to_string(s.baud) + " baud, expected " +
                        std::to_string(expected_baud));
    }
    if (s.data_bits != 8)
        found.push_back("line has " + count_of(s.data_bits, "data bit") + ", expected 8");
    if (s.parity != 'N')
        found.push_back(std::string("line has ") + (s.parity == 'E' ? "even" : "odd") +
                        " parity, expected none");
    if (s.stop_bits != 2)
        found.push_back("line has " + count_of(s.stop_bits, "stop bit") + ", expected 2");
    if (!s.processing.empty())
        found.push_back("line is not raw: " + join(s.processing, " "));
    return found;
}

}  // namespace target
