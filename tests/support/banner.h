// The four lines that open every run's standard output, and the rest of the output without them;
// and the usage lines that --help and a command line without a file print.
#ifndef HEXPUSH_TESTS_SUPPORT_BANNER_H
#define HEXPUSH_TESTS_SUPPORT_BANNER_H

#include <gtest/gtest.h>

#include <string>

#include "driver/version.h"

// Title with the version, notice, the bootloader line and an empty line.
const std::string BANNER = "HEXPUSH " HEXPUSH_VERSION
                           " FOR PIC16F87x\n"
                           "Free software, without warranty of any kind.\n"
                           "Needs the serial bootloader resident on the target chip.\n"
                           "\n";

// The usage text's opening lines.
const std::string USAGE = "Usage:\n\tHEXPUSH [-Sbaud_rate] [-PCOMn] [-DEBUG_MODE={1,2}] FILE.HEX\n";

// Standard output after the banner; the test fails when out does not open with it.
inline std::string after_banner(const std::string& out) {
    if (out.compare(0, BANNER.size(), BANNER) != 0) {
        ADD_FAILURE() << "output does not open with the banner: " << out;
        return out;
    }
    return out.substr(BANNER.size());
}

#endif
