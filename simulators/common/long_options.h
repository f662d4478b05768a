// The command-line words of the project's simulators (hexpush-target, hexpush-chip): long options
// as --name=value or --name value, and flags that take no value. Each option's value goes to a
// setter that says whether it takes it; the first word that cannot be taken ends the parse with
// a message.
#ifndef HEXPUSH_SIMULATORS_COMMON_LONG_OPTIONS_H
#define HEXPUSH_SIMULATORS_COMMON_LONG_OPTIONS_H

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace long_options {

// Stores an option's value where it belongs; false when the value is not one it takes.
using setter = std::function<bool(const std::string&)>;
// The same for an option whose value may be left out: nothing then.
using optional_setter = std::function<bool(const std::optional<std::string>&)>;

struct table {
    std::map<std::string, setter> with_value;
    std::map<std::string, bool*> flags;
    // Options that stand alone or take a value as --name=value, never from the next word.
    std::map<std::string, optional_setter> optional_value;
    // What a refused value must be, where the value's form alone does not say it.
    std::map<std::string, std::string> takes;
};

// Applies args to the table's options in order. The error's text, or an empty string when every
// word was taken.
std::string parse(const std::vector<std::string>& args, const table& options);

// What a simulator's command line gave: its settings, a request for the help text or the
// version, or the message that says why the line is wrong.
template <typename settings>
struct parsed {
    settings values;
    bool help = false;
    bool version = false;
    std::string error;  // set when the command line is wrong
};

}  // namespace long_options

#endif
