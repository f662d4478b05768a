// A flipped address byte of a frame: the one fault of the proof that the protocol cannot see,
// since a frame's checksum covers its data only (docs/protocol.md). The bootloader takes such a
// frame whole and writes it at the other address, and only a read-back before ED (hexpush
// --verify) finds it. Whether a case is that fault, and the words that its frame leaves at the
// other address: where the file brings no word, no later download takes them away (nothing is
// erased), so they may stay in the chip's dump after the full download that follows.
#ifndef HEXPUSH_TESTS_CUT_PROOF_ADDRESS_FLIP_H
#define HEXPUSH_TESTS_CUT_PROOF_ADDRESS_FLIP_H

#include "simulators/common/intel_hex.h"
#include "tests/cut_proof/proof_case.h"

namespace cut_proof {

// Whether the case's only fault is a flipped byte of a frame's address.
bool flips_frame_address(const proof_case& c);

// The words that the case's frame brings, at the address that the flip made of its own (an
// EEPROM byte as its low byte, a program word by its 14 bits); none for any other case.
word_map misplaced_words(const proof_case& c);

}  // namespace cut_proof

#endif
