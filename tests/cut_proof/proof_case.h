// The cases of the proof: for each chip, each of the two downloads (A into a chip with only the
// bootloader, B over A) and each position of its stream that the stride picks, the stream cut
// after that byte, and the stream whole with that one byte damaged (bit 0 flipped), dropped or
// sent twice; each either as hexpush's plain download or with its verify step (hexpush --verify:
// every word read back after the last frame, ED only when all match). A case's name is stable and
// says all of that: "16f877a B-over-A drop 57", "16f877a B-over-A drop 57 verify".
#ifndef HEXPUSH_TESTS_CUT_PROOF_PROOF_CASE_H
#define HEXPUSH_TESTS_CUT_PROOF_PROOF_CASE_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "simulators/common/parts.h"
#include "tests/cut_proof/fixture.h"
#include "tests/cut_proof/stream.h"

namespace cut_proof {

enum class fault_kind { cut, flip, drop, twice };

// The bits that a damaged byte has flipped.
constexpr uint8_t FLIP_MASK = 0x01;

struct fault {
    fault_kind kind;
    size_t at;  // the position in the stream: the last byte sent (cut) or the byte faulted
};

// One of the two downloads: the chip holds old before it, the host sends new's stream.
struct download {
    const char* name;  // "A-into-blank", "B-over-A"
    const program_file* old_program;
    const program_file* new_program;
    host_stream stream;
};

struct proof_case {
    const pic_part* chip;
    const download* run;
    fault what;
    bool verify = false;  // the host reads back every word before ED, as hexpush --verify does
};

// Which of the two ways of the host's a run of cases takes: without the verify step, with it,
// or each case both ways.
enum class host_modes { plain, verify, both };

const char* kind_name(fault_kind kind);
std::string case_name(const proof_case& c);

// Every case for these chips and downloads, each stream's positions 0, stride, 2 x stride ...,
// in the modes given (both: each plain case followed by the same with verify).
std::vector<proof_case> all_cases(const std::vector<const pic_part*>& chips,
                                  const std::vector<download>& runs, size_t stride,
                                  host_modes modes);

}  // namespace cut_proof

#endif
