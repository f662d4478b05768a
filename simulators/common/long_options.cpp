// The command-line words of the simulators (see long_options.h).
#include "simulators/common/long_options.h"

#include <optional>

namespace long_options {

namespace {

std::string refusal(const std::string& name, const std::string& value, const table& options) {
    std::string error = "bad value for " + name + ": " + value;
    if (const auto what = options.takes.find(name); what != options.takes.end())
        error += " (" + what->second + ')';
    return error;
}

}  // namespace

std::string parse(const std::vector<std::string>& args, const table& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        const std::size_t equals = name.find('=');
        if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (const auto alone = options.optional_value.find(name);
            alone != options.optional_value.end()) {
            if (!alone->second(value))
                return refusal(name, value.value_or(""), options);
            continue;
        }
        if (const auto flag = options.flags.find(name); flag != options.flags.end()) {
            if (value)
                return "option " + name + " takes no value";
            *flag->second = true;
            continue;
        }
        const auto option = options.with_value.find(name);
        if (option == options.with_value.end())
            return "unknown option " + args[i];
        if (!value) {
            if (i + 1 == args.size())
                return "option " + name + " needs a value";
            value = args[++i];
        }
        if (!option->second(*value))
            return refusal(name, *value, options);
    }
    return "";
}

}  // namespace long_options
