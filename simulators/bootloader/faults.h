// The faults the simulated bootloader can be told to show. Blocks, and read replies, are counted
// from 1 within a session; 0 means "none", so a fault whose block or reply is 0 never fires.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_FAULTS_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_FAULTS_H

#include <chrono>
#include <cstdint>
#include <optional>

namespace target {

struct block_reply {
    unsigned block = 0;
    std::uint8_t byte = 0;
};

enum class hangup_point { never, search, block, run };

struct fault_settings {
    unsigned ignore_syncs = 0;
    std::chrono::milliseconds sync_delay{0};
    bool answer_every_sync = false;
    block_reply first_reply;
    block_reply second_reply;
    std::optional<std::uint8_t> run_reply;
    unsigned silent_from = 0;
    unsigned noise = 0;
    std::chrono::milliseconds reply_delay{0};
    unsigned duplicate_reply = 0;
    unsigned corrupt = 0;
    unsigned drop = 0;
    hangup_point hangup = hangup_point::never;
    unsigned hangup_block = 0;
    std::chrono::microseconds write_time{0};  // per word
    // A bootloader without the read command: CMD_READ and the bytes after it are taken as any
    // bytes between frames.
    bool no_read_command = false;
    // Read replies damaged on their way: one bit of the first data byte flipped in the Kth
    // reply, or in every reply from the Kth on; the Kth reply cut off halfway, before its check.
    unsigned corrupt_read = 0;
    unsigned corrupt_reads_from = 0;
    unsigned cut_read = 0;
    // Instead of the bootloader: every byte sent back as it came (a board running its program on
    // a line that loops back), or answered with the next byte of GARBLE_BYTES (a host at another
    // speed than the bootloader's).
    bool echo = false;
    bool garble = false;
};

}  // namespace target

#endif
