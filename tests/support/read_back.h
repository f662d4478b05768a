// What the tests of --read and --verify expect of a run that reads the chip back through
// hexpush-target: the read command's requests on the line, the words that a read can give back
// after a download, what --read prints, and the line ends of the file it saves.
#ifndef HEXPUSH_TESTS_SUPPORT_READ_BACK_H
#define HEXPUSH_TESTS_SUPPORT_READ_BACK_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>

#include "tests/support/bytes.h"
#include "tests/support/hex_file.h"
#include "tests/support/repeated.h"

// The read command's request for count words from address.
inline bytes read_request(uint16_t address, uint8_t count) {
    return {0xE9, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF), count};
}

// What --verify and --read send after the search to a bootloader without the identity command
// that answers only the first call of a session, as hexpush-target without --firmware-map: the
// identity request, unanswered, and the three calls that follow it, unanswered too.
inline bytes unanswered_identity() {
    return {0xE1, 0xEA, 0xEA, 0xEA};
}

// The request that every run that reads back without the identity opens with.
inline bytes first_read_request() {
    return read_request(0x0000, 1);
}

// The words that a read gives back after a download of words: all but the ID words and the
// configuration word, which a bootloader cannot see.
inline word_map readable_words(const word_map& words) {
    word_map readable;
    for (const auto& [address, value] : words) {
        if (address < 0x2000 || address > 0x2007)
            readable[address] = value;
    }
    return readable;
}

// What --read prints after the banner, lines ending in a line feed, when it has read
// hexpush-target's whole memory (with --whole-chip: no identity, 0x0000-0x1FFF and
// 0x2100-0x21FF), 32
// words a request and a dot each, and saved the words of readable to file.
inline std::string read_console(const word_map& readable, const std::string& file) {
    unsigned program_words = 0, eeprom_bytes = 0;
    for (const auto& [address, value] : readable)
        (address < 0x2000 ? program_words : eeprom_bytes)++;
    return "Looking for bootloader - . - OK\nReading: " + repeated(".", (0x2000 + 0x100) / 32) +
           " - OK\nSaved " + std::to_string(program_words) + " program words and " +
           std::to_string(eeprom_bytes) + " EEPROM bytes to " + file + "\n";
}

// Every line of text ends in CR LF, and no line feed stands alone.
inline void expect_crlf_lines(const std::string& text) {
    ASSERT_GE(text.size(), 2u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << text;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a bare line feed at " << at << ":\n"
                                                    << text;
}

#endif
