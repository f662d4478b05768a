// What hexpush-chip (runner/) and its gpsim module (module/) agree on, in one place for both.
// The runner starts gpsim with the module's settings in the environment (an unset name leaves
// its feature off) and with two pipes whose descriptors the environment names too. On the
// requests pipe the runner writes one letter per request; on the answers pipe the module writes
// one line per answer. gpsim's script loads the module by its type and wires its pins by name,
// and the finish attribute ends the module from gpsim's prompt.
#ifndef HEXPUSH_SIMULATORS_CHIP_LINK_CONTRACT_H
#define HEXPUSH_SIMULATORS_CHIP_LINK_CONTRACT_H

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace chip::link {

// The environment. A feature that is switched on has the value ON.
constexpr char LOG_FILE[] = "HEXPUSH_CHIP_LOG";     // the event log's path
constexpr char DUMP_FILE[] = "HEXPUSH_CHIP_DUMP";   // the path of the memory dump at the end
constexpr char WATCH_PIN[] = "HEXPUSH_CHIP_WATCH";  // the name of the pin on the watch input
constexpr char FLIP[] = "HEXPUSH_CHIP_FLIP";        // a flipped byte, as flip_text writes it
// The number (counted from 1, decimal) of the host's byte that reaches the chip with low stop bits.
constexpr char FRAMING_ERROR[] = "HEXPUSH_CHIP_FRAMING_ERROR";
constexpr char REAL_TIME[] = "HEXPUSH_CHIP_REAL_TIME";
constexpr char RESET_ON_ATTACH[] = "HEXPUSH_CHIP_RESET_ON_ATTACH";
// ON: program memory is written through the A parts' buffer of four words.
constexpr char WRITE_BUFFER[] = "HEXPUSH_CHIP_WRITE_BUFFER";
// The seconds that a program-memory write halts the CPU for, and that a data EEPROM write takes;
// unset, gpsim's own writes (20 cycles, the CPU running on).
constexpr char PROGRAM_WRITE_TIME[] = "HEXPUSH_CHIP_PROGRAM_WRITE_TIME";
constexpr char EEPROM_WRITE_TIME[] = "HEXPUSH_CHIP_EEPROM_WRITE_TIME";
constexpr char REQUESTS_FD[] = "HEXPUSH_CHIP_REQUESTS";  // the descriptor the module reads
constexpr char ANSWERS_FD[] = "HEXPUSH_CHIP_ANSWERS";    // the descriptor the module writes
constexpr char ON[] = "1";

// "NAME=value", as the runner adds it to gpsim's environment.
inline std::string setting(const char* name, const std::string& value) {
    return std::string(name) + "=" + value;
}

// A flipped byte: the bits of mask flip in the host's byte number byte (counted from 1) on its
// way to the chip. Written "N:MASK", both in decimal; the module reads either in any base that
// strtoul knows, and a text without ":MASK" as the mask 0x01.
struct flip_setting {
    unsigned long byte = 0;
    uint8_t mask = 0;
};

inline std::string flip_text(const flip_setting& flip) {
    return std::to_string(flip.byte) + ":" + std::to_string(flip.mask);
}

inline flip_setting flip_of(const std::string& text) {
    flip_setting flip;
    char* end = nullptr;
    flip.byte = strtoul(text.c_str(), &end, 0);
    flip.mask = *end == ':' ? static_cast<uint8_t>(strtoul(end + 1, nullptr, 0)) : 0x01;
    return flip;
}

// The requests, one byte each.
constexpr char RESET_REQUEST = 'r';   // reset the chip; answered with RESET_DONE
constexpr char FINISH_REQUEST = 'f';  // write the dump and the log, halt; answered with FINISHED

// The answers, one line each, without the line's end.
constexpr char LINE_PREFIX[] = "line ";  // + the path of the chip's line, once the module is up
constexpr char RESET_DONE[] = "reset";
constexpr char FINISHED[] = "finished";
constexpr char NO_LINE[] = "error: no pseudo-terminal could be opened";  // instead of the line

// The module in gpsim: its type, its pins (rx drives RC7, tx follows RC6, watch follows the
// watched pin) and the attribute that ends it from the prompt when set.
constexpr char MODULE_TYPE[] = "hexpush_chip";
constexpr char RX_PIN[] = "rx";
constexpr char TX_PIN[] = "tx";
constexpr char WATCH_INPUT[] = "watch";
constexpr char FINISH_ATTRIBUTE[] = "finish";

}  // namespace chip::link

#endif
