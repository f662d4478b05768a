// Whether a file that is to be written at exit can be written, found out at start-up so that a
// wrong path ends the target before a session instead of after it. The check leaves no trace: an
// existing file keeps its content, a missing one is not left behind.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_WRITABLE_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_WRITABLE_H

#include <string>

namespace target {

// True when path can be written now: for a regular file, a link or a missing file, its folder
// takes a new file (a probe is created there and removed again; the path itself is not touched);
// a FIFO or a device is only asked about (access), since opening one acts on it. False, with
// errno set, when it can't be written.
bool can_write_file(const std::string& path);

}  // namespace target

#endif
