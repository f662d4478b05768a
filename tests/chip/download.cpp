// Downloads into the simulated chip (see download.h).
#include "tests/chip/download.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>

std::string firmware_file(unsigned long baud, const pic_part& chip) {
    return std::string(HEXPUSH_FIRMWARE_DIR) + "/hexpush-boot-" + chip.image + "-20mhz-" +
           std::to_string(baud) + ".hex";
}

word_map firmware_words(unsigned long baud, const pic_part& chip) {
    return hex_file_words(firmware_file(baud, chip));
}

// The chip finds its firmware by the chip and the speed, as it does for a user.
std::vector<std::string> chip_options(const pic_part& chip, unsigned long baud,
                                      const std::vector<std::string>& more) {
    std::vector<std::string> options = {std::string("--chip=") + chip.name,
                                        "--baud=" + std::to_string(baud)};
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

run_result download(const chip_process& chip, unsigned long baud, const std::string& file,
                    const std::vector<std::string>& more) {
    std::vector<std::string> args = {"-P" + chip.line(), "-S" + std::to_string(baud)};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(file);
    return run_hexpush(args, RUN_SECONDS);
}

word_map placed(const word_map& file, const pic_part& part) {
    word_map words;
    for (const auto& [address, value] : file) {
        if (address < RESET_WORDS)
            words[part.reset_slot() + address] = value;
        else if (address >= EEPROM_BASE)
            words[address] = value & 0xFF;
        else if (address < ID_BASE)
            words[address] = value;
    }
    return words;
}

word_map overlaid(word_map under, const word_map& over) {
    for (const auto& [address, value] : over)
        under[address] = value;
    for (auto at = under.begin(); at != under.end();) {
        const bool blank = at->first >= EEPROM_BASE ? at->second == 0xFF : at->second == 0x3FFF;
        at = blank ? under.erase(at) : std::next(at);
    }
    return under;
}

word_map with_marker(word_map words, const pic_part& part, uint8_t s, uint8_t d) {
    for (const auto& [address, value] : {std::pair{marker_s(part), s}, {marker_d(part), d}}) {
        if (value == 0xFF)
            words.erase(address);
        else
            words[address] = value;
    }
    return words;
}

word_map after_download(const word_map& before, const word_map& file, const pic_part& part) {
    const auto byte_at = [&](uint32_t address) {
        const auto held = before.find(address);
        return held == before.end() ? uint8_t{0xFF} : static_cast<uint8_t>(held->second);
    };
    word_map words = placed(file, part);
    // A file that brings a reset word writes the slot's group whole: its words the file does
    // not bring are blank.
    const bool slot = std::any_of(file.begin(), file.end(),
                                  [](const auto& word) { return word.first < RESET_WORDS; });
    for (uint32_t i = 0; slot && i < RESET_WORDS; i++)
        words.try_emplace(part.reset_slot() + i, 0x3FFF);
    const word_map unmarked = with_marker(before, part, 0xFF, 0xFF);
    const word_map after = overlaid(unmarked, words);
    const uint8_t s = byte_at(marker_s(part));
    const bool complete = byte_at(marker_d(part)) == (s ^ MARKER_KEY);
    // The marker is cleared, by counting S on, at the first frame after a complete download,
    // whether or not the frame changes a word: a file with any word brings a frame.
    const uint8_t s_after = complete && !file.empty() ? static_cast<uint8_t>(s + 1) : s;
    return with_complete_marker(after, part, s_after);
}

std::string program_write(uint32_t address, uint16_t value) {
    char text[32];
    snprintf(text, sizeof text, "program %04X %04X", static_cast<unsigned>(address), value);
    return text;
}

std::string eeprom_write(uint32_t address, uint8_t value) {
    char text[32];
    snprintf(text, sizeof text, "eeprom %04X %02X", static_cast<unsigned>(address), value);
    return text;
}

std::vector<std::string> first_session_writes(const std::vector<std::string>& writes,
                                              const pic_part& part) {
    std::vector<std::string> all = writes;
    all.push_back(eeprom_write(marker_d(part), 0xFF ^ MARKER_KEY));
    return all;
}

std::vector<std::string> session_writes(const std::vector<std::string>& writes, uint8_t s,
                                        const pic_part& part) {
    const uint8_t next = static_cast<uint8_t>(s + 1);
    std::vector<std::string> all = {eeprom_write(marker_s(part), next)};
    all.insert(all.end(), writes.begin(), writes.end());
    all.push_back(eeprom_write(marker_d(part), next ^ MARKER_KEY));
    return all;
}

std::vector<std::string> session_events(const chip_process& chip, size_t session,
                                        const std::string& kind) {
    std::vector<std::string> found;
    size_t attaches = 0;
    for (const std::string& line : chip.log()) {
        if (line == "attach")
            attaches++;
        else if (attaches == session && line == kind)
            found.push_back("");
        else if (attaches == session && line.compare(0, kind.size() + 1, kind + " ") == 0)
            found.push_back(line.substr(kind.size() + 1));
    }
    return found;
}

std::string past_search(const run_result& run) {
    const std::string out = after_banner(run.out);
    const std::string search = "Looking for bootloader - ", found = " - OK\n";
    const size_t dots = out.find_first_not_of('.', search.size());
    if (out.compare(0, search.size(), search) != 0 || dots == search.size() ||
        dots == std::string::npos || out.compare(dots, found.size(), found) != 0) {
        ADD_FAILURE() << "no search that succeeded: " << out;
        return out;
    }
    return out.substr(dots + found.size());
}
