// Playing a download's stream to the chip as hexpush would, with one fault on the line: the
// stream cut after a byte (the line gone: nothing after it reaches the chip, no reply is heard
// after the turn it ends in), or one byte flipped, dropped or doubled on its way. The host waits
// for each reply it expects, as hexpush does: it repeats EA until EB comes, and ends at the first
// wrong reply; after a silence it sends its last byte once more, as hexpush does after "No
// response" (about 50 s), and gives up if that draws nothing either. The repeated EA and the
// resent byte are the host's, never faulted. With the verify step (verify_step.h) the host reads
// every word back after the last frame's E4 and sends ED only when all match, as hexpush --verify
// does; its reads are the host's too, never faulted, and the stream's positions stay as they are.
#ifndef HEXPUSH_TESTS_CUT_PROOF_HOST_PLAY_H
#define HEXPUSH_TESTS_CUT_PROOF_HOST_PLAY_H

#include <stddef.h>

#include <string>

#include "tests/cut_proof/fixture.h"
#include "tests/cut_proof/host_end.h"
#include "tests/cut_proof/proof_case.h"
#include "tests/support/chip_process.h"

namespace cut_proof {

// How long hexpush waits for a reply before it sends its last byte again: 51 attempts of 18
// ticks of 54.9 ms.
constexpr double NO_RESPONSE_SECONDS = 50.4;

struct play_result {
    size_t frames = 0;       // the stream's frames
    size_t frames_done = 0;  // frames answered E7 and then E4
    bool run_done = false;   // ED answered E4
    bool verified = false;   // the verify step read every word back as the file has it
    std::string ended;       // how the host's run ended, for messages
    bool too_slow = false;   // the simulation could not be shown to have waited long enough
};

// patience stretches the wall-clock waits that stand for simulated time. With verify_against,
// the host takes the verify step against that file before ED.
play_result play(host_end& host, const chip_process& chip, const host_stream& stream,
                 const fault& what, double patience, const program_file* verify_against = nullptr);

}  // namespace cut_proof

#endif
