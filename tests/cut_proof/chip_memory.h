// What the chip holds, seen two ways: through the bootloader's read command (E9) while a session
// is open, over the addresses that the proof's files use; and in hexpush-chip's dump at the end,
// all of it, compared with what a complete download of a file leaves. The dump's figures of the
// bootloader's region come from the parts table and firmware/memory_map.inc: the reset slot
// holds the program's words 0x0000-0x0003, the rest of the region is the bootloader's own, and
// the download marker's EEPROM bytes are the bootloader's too.
#ifndef HEXPUSH_TESTS_CUT_PROOF_CHIP_MEMORY_H
#define HEXPUSH_TESTS_CUT_PROOF_CHIP_MEMORY_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "simulators/common/intel_hex.h"
#include "simulators/common/parts.h"
#include "tests/cut_proof/fixture.h"
#include "tests/cut_proof/host_end.h"

namespace cut_proof {

// Reads the words at addresses (in order, in requests of up to 32 consecutive words) into words;
// false, with a message in error, when a reply is refused, short or fails its check. With more
// than one attempt, a request whose reply is damaged is asked again after the line has been
// quiet for hexpush's 3 ticks, as hexpush asks it, up to attempts times in all.
bool read_memory(host_end& host, const std::vector<uint32_t>& addresses,
                 std::map<uint32_t, uint16_t>& words, std::string& error, int attempts = 1);

// The first address where words differ from what the read command shows of file, as
// "0012: 3FFF, A has 2810"; empty when they agree everywhere.
std::string read_difference(const std::map<uint32_t, uint16_t>& words, const program_file& file);

// The first place where the dump differs from what a complete download of file leaves on part
// (program memory below the region, the reset slot, the data EEPROM but for the marker's
// bytes); empty when it does not differ. Where the file brings no word, a word of left_over
// may stand in place of the erased value: what a frame written at a wrong address left there
// (address_flip.h).
std::string dump_difference(const word_map& dump, const program_file& file, const pic_part& part,
                            const word_map& left_over = {});

}  // namespace cut_proof

#endif
