// Feeding the simulated bootloader bytes without a line, for the target's tests: what it
// answers and logs, gathered over the bytes.
#ifndef HEXPUSH_TESTS_BOOTLOADER_FEEDING_H
#define HEXPUSH_TESTS_BOOTLOADER_FEEDING_H

#include <string>
#include <vector>

#include "frames.h"
#include "simulators/bootloader/bootloader.h"

struct answers {
    std::vector<target::due_reply> replies;
    std::vector<std::string> events;
    bool hung_up = false;

    byte_list bytes() const {
        byte_list b;
        for (const target::due_reply& r : replies)
            b.push_back(r.byte);
        return b;
    }
};

inline void add(answers& into, const target::step_result& step) {
    into.replies.insert(into.replies.end(), step.replies.begin(), step.replies.end());
    into.events.insert(into.events.end(), step.events.begin(), step.events.end());
}

// Feeds bytes one by one, all taken at instant at; stops at a hang-up, as the line would.
inline answers feed(target::simulated_bootloader& chip, const byte_list& bytes,
                    target::instant at = target::instant{0}) {
    answers heard;
    for (std::uint8_t b : bytes) {
        const target::step_result step = chip.feed(b, at);
        add(heard, step);
        if (step.hang_up) {
            heard.hung_up = true;
            break;
        }
    }
    return heard;
}

#endif
