// The bytes of the bootloader's wire protocol, and the ones this simulation adds of its own.
#ifndef HEXPUSH_TARGET_CODES_H
#define HEXPUSH_TARGET_CODES_H

#include <cstdint>

namespace target {

constexpr std::uint8_t kSync = 0xEA;
constexpr std::uint8_t kSyncReply = 0xEB;
constexpr std::uint8_t kWrite = 0xE3;
constexpr std::uint8_t kDataOk = 0xE7;
constexpr std::uint8_t kDone = 0xE4;
constexpr std::uint8_t kRun = 0xED;

// Our own: the answer to a frame whose checksum or byte count is wrong. The host takes it as a
// data error, as it would any byte but kDataOk.
constexpr std::uint8_t kRefused = 0xEF;
// What --noise sends: alternating bits, and none of the replies the host waits for.
constexpr std::uint8_t kNoise = 0x55;

constexpr unsigned kMaxFrameData = 32;

}  // namespace target

#endif
