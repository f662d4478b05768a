// One case of the proof, from a fresh chip to its dump: the chip holds the download's old
// program (none, or A loaded and complete), the host plays the stream with the case's fault, and
// then the board is judged as a user would meet it:
//   (a) after a reset, the program that starts, if any, is exactly the old or the new one, its
//       memory and its identity byte alike, and never the new one after a cut unless every
//       frame was written and accepted; a program that started at once, before the reset, too;
//   (b) the bootloader answers EA after a reset;
//   (c) a full download of the new file with hexpush succeeds and starts the new program, and
//       the chip's dump then holds exactly that file (and, after a flipped address byte, what
//       the frame left at the wrong address where the file brings no word: address_flip.h).
// Without the verify step, a case whose only fault is a flipped address byte of a frame and
// that fails (a) alone, by a program that differs from both files, is undetectable: no
// bootloader can see that fault, and only a read-back before ED (hexpush --verify) finds it.
// It is told apart from a pass and from a failure; with the verify step it must pass.
#ifndef HEXPUSH_TESTS_CUT_PROOF_PROOF_RUN_H
#define HEXPUSH_TESTS_CUT_PROOF_PROOF_RUN_H

#include <string>

#include "tests/cut_proof/proof_case.h"

namespace cut_proof {

struct case_result {
    bool passed = false;
    bool too_slow = false;      // the simulation could not be shown to have run long enough
    bool undetectable = false;  // not passed, but failed only where no bootloader can see
    std::string what;           // what was seen, or why it failed
};

// Runs the case; patience stretches the wall-clock waits that stand for simulated time. With a
// folder, a failing case leaves the chip's log there, as <case name>.log.
case_result run_case(const proof_case& c, double patience, const std::string& keep_folder = "");

}  // namespace cut_proof

#endif
