// The chip's memory through the read command and in the dump (see chip_memory.h).
#include "tests/cut_proof/chip_memory.h"

#include <stdio.h>

#include "firmware/memory_map.inc"

namespace cut_proof {

namespace {

constexpr uint8_t READ = 0xE9, WORDS_FOLLOW = 0xE8;
constexpr size_t MOST_WORDS_A_READ = 32;
constexpr double READ_REPLY_SECONDS = 5.0;
// hexpush's quiet before it asks a damaged read again: 3 ticks, at most 165 ms; a little more,
// since the simulation may run behind the wall clock.
constexpr double DAMAGED_QUIET_SECONDS = 0.2;
constexpr double DAMAGED_QUIET_LONGEST_SECONDS = 2.0;

std::string word_text(uint32_t address, uint16_t value) {
    char text[24];
    snprintf(text, sizeof text, "%04X: %04X", static_cast<unsigned>(address), value);
    return text;
}

bool read_run(host_end& host, uint32_t first, size_t count, std::map<uint32_t, uint16_t>& words,
              std::string& error) {
    const std::vector<uint8_t> request = {READ, static_cast<uint8_t>(first >> 8),
                                          static_cast<uint8_t>(first), static_cast<uint8_t>(count)};
    host.send(request);
    std::vector<uint8_t> reply;
    const size_t length = 1 + 2 * count + 2;
    uint8_t byte = 0;
    while (reply.size() < length && host.receive(byte, READ_REPLY_SECONDS)) {
        reply.push_back(byte);
        if (reply.size() == 1 && byte != WORDS_FOLLOW)
            break;
    }
    if (reply.size() != length) {
        char text[64];
        snprintf(text, sizeof text, "the read of %zu words at %04X drew %zu bytes", count,
                 static_cast<unsigned>(first), reply.size());
        error = text;
        if (!reply.empty()) {
            snprintf(text, sizeof text, ", the first %02X", reply[0]);
            error += text;
        }
        return false;
    }
    uint8_t s1 = 0, s2 = 0;
    for (size_t i = 1; i < request.size(); i++) {
        s1 = static_cast<uint8_t>(s1 + request[i]);
        s2 = static_cast<uint8_t>(s2 + s1);
    }
    for (size_t i = 0; i + 2 < reply.size(); i++) {
        s1 = static_cast<uint8_t>(s1 + reply[i]);
        s2 = static_cast<uint8_t>(s2 + s1);
    }
    if (s1 != reply[length - 2] || s2 != reply[length - 1]) {
        error = "the read's check bytes do not agree";
        return false;
    }
    for (size_t i = 0; i < count; i++)
        words[first + static_cast<uint32_t>(i)] =
            static_cast<uint16_t>(reply[1 + 2 * i] << 8 | reply[2 + 2 * i]);
    return true;
}

}  // namespace

bool read_memory(host_end& host, const std::vector<uint32_t>& addresses,
                 std::map<uint32_t, uint16_t>& words, std::string& error, int attempts) {
    for (size_t i = 0; i < addresses.size();) {
        size_t count = 1;
        while (i + count < addresses.size() && count < MOST_WORDS_A_READ &&
               addresses[i + count] == addresses[i] + count)
            count++;
        bool taken = false;
        for (int attempt = 1; !taken && attempt <= attempts; attempt++) {
            if (attempt > 1)
                host.listen(DAMAGED_QUIET_SECONDS, DAMAGED_QUIET_LONGEST_SECONDS);
            taken = read_run(host, addresses[i], count, words, error);
        }
        if (!taken)
            return false;
        i += count;
    }
    return true;
}

std::string read_difference(const std::map<uint32_t, uint16_t>& words, const program_file& file) {
    for (const auto& [address, value] : words) {
        const uint16_t expected = read_value(file, address);
        if (value != expected)
            return word_text(address, value) + ", " +
                   (file.name == '-' ? std::string("blank") : std::string(1, file.name)) + " has " +
                   word_text(address, expected).substr(6);
    }
    return "";
}

std::string dump_difference(const word_map& dump, const program_file& file, const pic_part& part,
                            const word_map& left_over) {
    const auto held = [&](uint32_t address, uint16_t erased) {
        const auto word = dump.find(address);
        return word == dump.end() ? erased : word->second;
    };
    const auto wanted = [&](uint32_t address, uint16_t erased, uint16_t is) {
        const auto word = file.words.find(address);
        if (word == file.words.end()) {
            const auto left = left_over.find(address);
            return left != left_over.end() && left->second == is ? is : erased;
        }
        return address >= EEPROM_BASE ? static_cast<uint16_t>(word->second & 0xFF) : word->second;
    };
    for (uint32_t address = 0; address < part.boot_start(); address++) {
        const uint32_t at = address < RESET_WORDS ? part.reset_slot() + address : address;
        const uint16_t is = held(at, 0x3FFF), should = wanted(address, 0x3FFF, is);
        if (is != should)
            return "the dump has " + word_text(address, is) + " (at " + word_text(at, is) +
                   "), the file " + word_text(address, should).substr(6);
    }
    for (uint32_t offset = 0; offset < part.eeprom_bytes; offset++) {
        if (offset == EEPROM_MARKER_S(part.eeprom_bytes) ||
            offset == EEPROM_MARKER_D(part.eeprom_bytes))
            continue;
        const uint16_t is = held(EEPROM_BASE + offset, 0xFF),
                       should = wanted(EEPROM_BASE + offset, 0xFF, is);
        if (is != should)
            return "the dump has EEPROM " + word_text(EEPROM_BASE + offset, is) + ", the file " +
                   word_text(EEPROM_BASE + offset, should).substr(6);
    }
    return "";
}

}  // namespace cut_proof
