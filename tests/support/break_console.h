// What a run of the worked example prints after its banner when it is broken in a phase of the
// played bootloader (tests/support/pty_bootloader.h), and the console with the search's dots
// taken out: how many syncs go out before the answer or the break depends on the machine's load.
// The native and the Windows break tests compare against the same text.
#ifndef HEXPUSH_TESTS_SUPPORT_BREAK_CONSOLE_H
#define HEXPUSH_TESTS_SUPPORT_BREAK_CONSOLE_H

#include <stddef.h>

#include <string>

#include "tests/support/pty_bootloader.h"

inline const std::string SEARCH_LINE_START = "Looking for bootloader - ";

// The console after the banner, with the search's dots taken out, of a run broken in phase p.
inline std::string console_broken_in(phase p) {
    switch (p) {
        case phase::search:
            return SEARCH_LINE_START;
        case phase::block_reply:
            return SEARCH_LINE_START + " - OK\nWriting: ..";
        case phase::run_reply:
            return SEARCH_LINE_START + " - OK\nWriting: ... - OK\nActivating program...";
    }
    return "";
}

// console with the search's dots taken out; *dots, where given, tells how many there were.
inline std::string without_search_dots(const std::string& console, size_t* dots = nullptr) {
    size_t count = 0;
    std::string out = console;
    if (console.compare(0, SEARCH_LINE_START.size(), SEARCH_LINE_START) == 0) {
        const size_t end = console.find_first_not_of('.', SEARCH_LINE_START.size());
        count = (end == std::string::npos ? console.size() : end) - SEARCH_LINE_START.size();
        out = SEARCH_LINE_START + console.substr(SEARCH_LINE_START.size() + count);
    }
    if (dots != nullptr)
        *dots = count;
    return out;
}

#endif
