// Downloads with the real hexpush into the simulated chip that runs the bootloader firmware: the
// firmware's own words, hexpush run on the chip's line with a limit, and what a download of a
// file leaves in the chip, in the form of the chip's dump.
#ifndef HEXPUSH_TESTS_CHIP_DOWNLOAD_H
#define HEXPUSH_TESTS_CHIP_DOWNLOAD_H

#include <ostream>
#include <string>
#include <vector>

#include "simulators/common/parts.h"
#include "tests/support/chip_process.h"
#include "tests/support/session.h"

// The chip's instruction cycles per second at its 20 MHz clock.
constexpr double CHIP_CPS = 20e6 / 4;
// A download of a few hundred words takes well under a second; the limit only keeps a hung run
// from hanging the suite.
constexpr double RUN_SECONDS = 30.0;

const std::string BLINK = std::string(HEXPUSH_SOURCE_DIR) + "/examples/blink.hex";
// hexpush's console after its banner for a download of BLINK (or of a file of as many words)
// that succeeds: its five frames written, then the start; before them, the search answered at
// the first call.
const std::string BLINK_WRITTEN = "Writing: ..... - OK\nActivating program... - OK\n";
const std::string BLINK_CONSOLE = "Looking for bootloader - . - OK\n" + BLINK_WRITTEN;
// The end of hexpush's console for a download whose program was started.
const std::string STARTED = "Activating program... - OK\n";

// Whether text ends with end.
inline bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One part of each family, for the tests that show a behaviour on both: the 16F877 and the
// 16F877A, each named as the parts table names it.
struct family_case {
    const char* name;
    const pic_part& chip;
};
// gtest shows a case by its name (in the CTest name too), not by its bytes.
inline void PrintTo(const family_case& c, std::ostream* os) {
    *os << c.name;
}
inline const family_case FAMILIES[] = {{"16f877", *pic_part_named("16f877")},
                                       {"16f877a", *pic_part_named("16f877a")}};

// The firmware's HEX file for the chip at 20 MHz and baud; its words, which the chip holds with
// nothing loaded.
std::string firmware_file(unsigned long baud, const pic_part& chip = DEFAULT_PART);
word_map firmware_words(unsigned long baud, const pic_part& chip = DEFAULT_PART);

// hexpush-chip's options for the chip with its firmware for baud, then more.
std::vector<std::string> chip_options(const pic_part& chip, unsigned long baud,
                                      const std::vector<std::string>& more = {});
// The same for the default chip, the 16F877.
inline std::vector<std::string> chip_options(unsigned long baud,
                                             const std::vector<std::string>& more = {}) {
    return chip_options(DEFAULT_PART, baud, more);
}

// hexpush -P<the chip's line> -S<baud>, then more, then file, run to its end.
run_result download(const chip_process& chip, unsigned long baud, const std::string& file,
                    const std::vector<std::string>& more = {});

// The words of a file as the bootloader on part places them: the reset words into its slot, the
// ID and configuration words left out, the EEPROM words as their low byte.
word_map placed(const word_map& file, const pic_part& part);

// under with the words of over put on it, as the dump shows it: program words 3FFF and EEPROM
// bytes FF left out.
word_map overlaid(word_map under, const word_map& over);

// The download marker's bytes on part (firmware/marker.inc), as word addresses: S, the count
// of sessions that changed memory, and D, done when it is S ^ MARKER_KEY.
inline uint32_t marker_s(const pic_part& part) {
    return EEPROM_BASE + EEPROM_MARKER_S(part.eeprom_bytes);
}
inline uint32_t marker_d(const pic_part& part) {
    return EEPROM_BASE + EEPROM_MARKER_D(part.eeprom_bytes);
}

// words with the marker on part holding s and d, as the dump shows them (an FF left out).
word_map with_marker(word_map words, const pic_part& part, uint8_t s, uint8_t d);
// The same, complete with s.
inline word_map with_complete_marker(const word_map& words, const pic_part& part, uint8_t s) {
    return with_marker(words, part, s, static_cast<uint8_t>(s ^ MARKER_KEY));
}

// What part holds after a complete download of file into it when it held before: the file's
// words placed (with a reset word, the slot's other words blank), and the marker done: with S
// counted on when the last download was complete and this one brought a frame, changed words or
// not, else as it was (FF on a fresh chip).
word_map after_download(const word_map& before, const word_map& file,
                        const pic_part& part = DEFAULT_PART);

// A write event of the log, without its kind: "program AAAA VVVV", "eeprom AAAA VV".
std::string program_write(uint32_t address, uint16_t value);
std::string eeprom_write(uint32_t address, uint8_t value);

// The write events of a first complete download into a chip whose last download was not complete
// (S erased): its own writes, then D set.
std::vector<std::string> first_session_writes(const std::vector<std::string>& writes,
                                              const pic_part& part = DEFAULT_PART);
// The write events of a session that brings frames to a chip whose last download was complete
// with S = s: S + 1 first, the session's own writes (none when it changes nothing), D set again
// at the run command.
std::vector<std::string> session_writes(const std::vector<std::string>& writes, uint8_t s,
                                        const pic_part& part = DEFAULT_PART);

// The log's events of kind in the nth session (from the nth attach to the next), counted from 1.
std::vector<std::string> session_events(const chip_process& chip, size_t session,
                                        const std::string& kind);

// The standard output of a run after the banner and a search that succeeded after one or more
// calls (a line opened a second time can bring a byte meant for the host before); the test fails
// when the output holds no such search.
std::string past_search(const run_result& run);

#endif
