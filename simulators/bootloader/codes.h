// The bytes of the bootloader's wire protocol, the refusal bytes of the bootloader firmware,
// and the byte this simulation adds of its own.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_CODES_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_CODES_H

#include <cstdint>

// The refusal bytes are the bootloader firmware's own, so that the simulated chip and a real one
// tell hexpush the same reason for a refused frame. firmware/replies.inc holds them in bare
// #define lines that both the firmware's assembler and this code read (the repository's root is
// on the include path). hexpush takes any byte but REPLY_DATA_OK as a data error and prints it.
#include "firmware/replies.inc"

namespace target {

constexpr std::uint8_t CMD_SYNC = 0xEA;
constexpr std::uint8_t REPLY_SYNC = 0xEB;
constexpr std::uint8_t CMD_WRITE = 0xE3;
constexpr std::uint8_t REPLY_DATA_OK = 0xE7;
constexpr std::uint8_t REPLY_DONE = 0xE4;
constexpr std::uint8_t CMD_RUN = 0xED;

// The read command: E9, the first word's address (high byte, low byte) and a count of 1 to
// READ_MAX_WORDS words. Its reply opens with REPLY_WORDS and the words, with REPLY_UNREADABLE
// for words wholly among the ID locations and the configuration word, or with REFUSE_COUNT or
// REFUSE_ADDRESS (read_command.h); two check bytes end every reply.
constexpr std::uint8_t CMD_READ = 0xE9;
constexpr std::uint8_t REPLY_WORDS = 0xE8;
constexpr std::uint8_t REPLY_UNREADABLE = 0xE6;
constexpr unsigned READ_MAX_WORDS = 32;

// The commands of the firmware's second version, which only the firmware's map knows (with
// --whole-chip they are bytes that mean nothing, as to a bootloader without them). Identity: E1
// alone, answered REPLY_IDENTITY, what the bootloader is (identity_command.h). Checksum: E5, the
// first word's address (two bytes, high first) and a count of words (one byte, 0 for 256),
// answered REPLY_CHECKSUM and B, the sum of the words' running sums, a read's reply with the
// words left out and B in their place (checksum_command.h). Both replies end with S1 and S2, as a
// read's.
constexpr std::uint8_t CMD_IDENTIFY = 0xE1;
constexpr std::uint8_t REPLY_IDENTITY = 0xE0;
constexpr std::uint8_t CMD_CHECKSUM = 0xE5;
constexpr std::uint8_t REPLY_CHECKSUM = 0xEC;

// The answers to a frame that is not taken are replies.inc's, under its names: REFUSE_COUNT when
// its byte count is not even and 2 to 32 (sent at once after the count byte, as the frame's
// length is then unknown), REFUSE_CHECKSUM when its checksum is wrong, and REFUSE_ADDRESS when,
// with the firmware's memory map, a word's address is one the firmware does not take, and, with
// that map too, REFUSE_INCOMPLETE for a frame that was dropped when its next byte did not come in
// time (at the next byte that is no command), and REFUSE_SESSION for a run command in a session
// that was not clean.
// What --noise sends: alternating bits, and none of the replies the host waits for.
constexpr std::uint8_t NOISE_BYTE = 0x55;
// What --garble answers, one byte to a byte, in turn and again from the start: a fixed run, so
// that a test can name what the host must have heard, and none of them a byte of the protocol,
// a refusal byte or NOISE_BYTE.
constexpr std::uint8_t GARBLE_BYTES[] = {0x9C, 0x1F, 0xC6, 0x03, 0x7A, 0xF8, 0x31, 0x8E,
                                         0x60, 0xBD, 0x0F, 0xD4, 0x47, 0xA9, 0x12, 0xFE};

constexpr unsigned MAX_FRAME_DATA = 32;

}  // namespace target

#endif
