// What a simulator's --version prints: its name and the project's version, in the same form as
// hexpush --version, from the same one home (project() in the top CMakeLists.txt, through the
// generated driver/version.h).
#ifndef HEXPUSH_SIMULATORS_COMMON_VERSION_LINE_H
#define HEXPUSH_SIMULATORS_COMMON_VERSION_LINE_H

#include <string>

#include "driver/version.h"

inline std::string version_line(const std::string& program) {
    return program + " " + HEXPUSH_VERSION + "\n";
}

#endif
