// The verify phase of --verify, for a bootloader whose identity lists the checksum command: after
// the last block and before the start command, each run of the image (protocol/image_runs.h) is
// compared by its checksum, whether it was sent or not, one dot each at level 0. A run whose sums
// agree counts its words as verified without a read. A run whose sums differ, whose checksum got no
// intact answer, or that no checksum can prove, is read back and compared word by word
// (protocol/verify.h) when the bootloader has the read command, so the verdict names the first word
// that differs, as a verify by reads alone does. Without the read command, a run whose sums differ
// ends the verify's line with its range, a checksum without an intact answer with its address, and
// a run that no checksum can prove is left out of the count. The verdict is the verify's: " - OK, N
// words verified" or the first difference, after which the run ends with status 1.
#ifndef HEXPUSH_PROTOCOL_CHECKSUM_VERIFY_H
#define HEXPUSH_PROTOCOL_CHECKSUM_VERIFY_H

#include "protocol/identity_request.h"

void verify_by_checksums(const bootloader_identity* identity);

#endif
