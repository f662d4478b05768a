// The host's verify step, as hexpush --verify takes it (docs/protocol.md, "How hexpush uses
// it"): after the last frame's E4 and before ED, the one word at 0x0000 is read first, then
// every word of the file but the ID words and the configuration word, in requests of up to 32
// words at consecutive addresses in the file's order (ascending: the fixture's files are), each
// asked again up to 4 times in all when its reply is damaged. A program word is compared by its
// 14 bits, an EEPROM word by its low byte. The host sends ED only when every word matches: a
// difference, or a read that fails, ends its run there.
#ifndef HEXPUSH_TESTS_CUT_PROOF_VERIFY_STEP_H
#define HEXPUSH_TESTS_CUT_PROOF_VERIFY_STEP_H

#include <string>

#include "tests/cut_proof/fixture.h"
#include "tests/cut_proof/host_end.h"

namespace cut_proof {

struct verify_outcome {
    bool matches = false;  // every word read and as the file has it: ED may follow
    std::string text;      // what the step saw, for messages
};

verify_outcome verify_step(host_end& host, const program_file& file);

}  // namespace cut_proof

#endif
