// The command line of hexpush-target and its help text.
#ifndef HEXPUSH_TARGET_OPTIONS_H
#define HEXPUSH_TARGET_OPTIONS_H

#include <string>
#include <vector>

#include "target/faults.h"

namespace target {

struct Options {
    std::string device;  // empty: a new pseudo-terminal
    std::string link;
    unsigned long baud = 9600;
    bool pace = false;
    bool keep_going = false;
    std::string dump;
    std::string log;
    Faults faults;
};

struct ParsedOptions {
    Options options;
    bool help = false;
    std::string error;  // set when the command line is wrong
};

ParsedOptions parse_options(const std::vector<std::string>& args);

extern const char kHelpText[];

}  // namespace target

#endif
