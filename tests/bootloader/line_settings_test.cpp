// Judging the host's line settings: each way of being wrong is named, and raw 8N2 at the expected
// speed is not.
#include "simulators/bootloader/line_settings.h"

#include <gtest/gtest.h>

using namespace target;

namespace {

termios raw_8n2() {
    termios t{};
    cfmakeraw(&t);
    t.c_cflag |= CSTOPB | CREAD | CLOCAL;
    return t;
}

struct settings_case {
    const char* name;
    void (*change)(termios&);
    unsigned long baud;
    const char* described;
    std::vector<std::string> problems;
};

void PrintTo(const settings_case& c, std::ostream* os) {
    *os << c.name;
}

class LineSettingsCheck : public testing::TestWithParam<settings_case> {};

TEST_P(LineSettingsCheck, NamesWhatIsWrong) {
    termios t = raw_8n2();
    GetParam().change(t);
    const line_settings settings = settings_from(t, GetParam().baud);
    EXPECT_EQ(describe(settings), GetParam().described);
    EXPECT_EQ(problems(settings, 9600), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSettingsCheck,
    testing::Values(
        settings_case{"Right", [](termios&) {}, 9600, "9600 8N2 raw", {}},
        settings_case{"Speed",
                      [](termios&) {},
                      57600,
                      "57600 8N2 raw",
                      {"line is 57600 baud, expected 9600"}},
        settings_case{"OneStopBit",
                      [](termios& t) { t.c_cflag &= ~CSTOPB; },
                      9600,
                      "9600 8N1 raw",
                      {"line has 1 stop bit, expected 2"}},
        settings_case{"SevenBitsOddParity",
                      [](termios& t) { t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB | PARODD; },
                      9600,
                      "9600 7O2 raw",
                      {"line has 7 data bits, expected 8", "line has odd parity, expected none"}},
        settings_case{"EvenParity",
                      [](termios& t) { t.c_cflag |= PARENB; },
                      9600,
                      "9600 8E2 raw",
                      {"line has even parity, expected none"}},
        settings_case{"Cooked",
                      [](termios& t) {
                          t.c_lflag |= ICANON | ECHO;
                          t.c_oflag |= OPOST;
                      },
                      9600,
                      "9600 8N2 ICANON,ECHO,OPOST",
                      {"line is not raw: ICANON ECHO OPOST"}},
        settings_case{"Translating",
                      [](termios& t) { t.c_iflag |= IXON | ICRNL | INLCR | ISTRIP; },
                      9600,
                      "9600 8N2 IXON,ICRNL,INLCR,ISTRIP",
                      {"line is not raw: IXON ICRNL INLCR ISTRIP"}},
        settings_case{"Signals",
                      [](termios& t) { t.c_lflag |= ISIG; },
                      9600,
                      "9600 8N2 ISIG",
                      {"line is not raw: ISIG"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
