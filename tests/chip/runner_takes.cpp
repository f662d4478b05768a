// Asking hexpush-chip whether it takes options (see runner_takes.h).
#include "tests/chip/runner_takes.h"

#include <map>

#include "tests/support/child_process.h"

bool runner_takes(const std::vector<std::string>& options) {
    static std::map<std::vector<std::string>, bool> answers;
    const auto known = answers.find(options);
    if (known != answers.end())
        return known->second;
    std::vector<std::string> args = options;
    args.push_back("--help");
    child_process runner(HEXPUSH_CHIP_PROGRAM, args);
    const bool takes = runner.wait(30.0) && runner.exited() && runner.exit_status() == 0;
    answers[options] = takes;
    return takes;
}

std::string joined_options(const std::vector<std::string>& options) {
    std::string text;
    for (const std::string& option : options)
        text += (text.empty() ? "" : " ") + option;
    return text;
}
