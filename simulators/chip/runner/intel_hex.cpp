// Reading and writing Intel HEX (see intel_hex.h).
#include "simulators/chip/runner/intel_hex.h"

#include <stdio.h>

#include <fstream>
#include <vector>

namespace chip {

namespace {

int digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string record(uint16_t offset, uint8_t type, const std::vector<uint8_t>& data) {
    char text[16];
    unsigned sum = static_cast<unsigned>(data.size()) + (offset >> 8) + (offset & 0xFF) + type;
    snprintf(text, sizeof text, ":%02X%04X%02X", static_cast<unsigned>(data.size()), offset, type);
    std::string line = text;
    for (uint8_t b : data) {
        snprintf(text, sizeof text, "%02X", b);
        line += text;
        sum += b;
    }
    snprintf(text, sizeof text, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + text;
}

}  // namespace

bool read_hex_words(const std::string& path, word_map& words, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "can't read " + path;
        return false;
    }
    uint32_t upper = 0;
    std::map<uint32_t, uint8_t> bytes;
    unsigned number = 0;
    for (std::string line; std::getline(in, line);) {
        number++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string where = path + " line " + std::to_string(number);
        if (line[0] != ':' || line.size() % 2 == 0 || line.size() < 11) {
            error = where + ": not an Intel HEX record";
            return false;
        }
        std::vector<uint8_t> b;
        for (size_t i = 1; i + 1 < line.size(); i += 2) {
            const int high = digit(line[i]), low = digit(line[i + 1]);
            if (high < 0 || low < 0) {
                error = where + ": not an Intel HEX record";
                return false;
            }
            b.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        unsigned sum = 0;
        for (uint8_t x : b)
            sum += x;
        if (b.size() != b[0] + 5u || (sum & 0xFF) != 0) {
            error = where + ": wrong length or checksum";
            return false;
        }
        const uint32_t offset = (b[1] << 8) | b[2];
        if (b[3] == 0) {
            for (unsigned i = 0; i < b[0]; i++)
                bytes[upper + offset + i] = b[4 + i];
        } else if (b[3] == 1) {
            break;
        } else if (b[3] == 4 && b[0] == 2) {
            upper = static_cast<uint32_t>((b[4] << 8) | b[5]) << 16;
        }
    }
    for (const auto& [address, byte] : bytes) {
        uint16_t& word = words.try_emplace(address / 2, 0xFFFF).first->second;
        if (address % 2 == 0)
            word = static_cast<uint16_t>((word & 0xFF00) | byte);
        else
            word = static_cast<uint16_t>((word & 0x00FF) | (byte << 8));
    }
    return true;
}

std::string hex_text_of(const word_map& words, bool upper_address) {
    std::string text = upper_address ? record(0, 4, {0, 0}) : "";
    std::vector<uint8_t> data;
    uint32_t start = 0;
    auto flush = [&]() {
        if (!data.empty())
            text += record(static_cast<uint16_t>(start * 2), 0, data);
        data.clear();
    };
    for (const auto& [address, word] : words) {
        if (!data.empty() && (address != start + data.size() / 2 || data.size() == 16))
            flush();
        if (data.empty())
            start = address;
        data.push_back(static_cast<uint8_t>(word & 0xFF));
        data.push_back(static_cast<uint8_t>(word >> 8));
    }
    flush();
    return text + record(0, 1, {});
}

}  // namespace chip
