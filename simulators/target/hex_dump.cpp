// The Intel HEX writer of the target's dump.
#include "simulators/target/hex_dump.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "simulators/target/text.h"

namespace target {

namespace {

constexpr std::uint32_t kRecordSpan = 16;

void append_record(std::string& out, std::uint16_t address, std::uint8_t type,
                   const std::vector<std::uint8_t>& data) {
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    out += ':' + hex(data.size(), 2) + hex(address, 4) + hex(type, 2);
    for (std::uint8_t byte : data) {
        out += hex(byte, 2);
        sum += byte;
    }
    out += hex((0x100 - (sum & 0xFF)) & 0xFF, 2) + '\n';
}

}  // namespace

std::string hex_dump(const Memory& memory) {
    std::string out;
    std::vector<std::uint8_t> data;
    std::uint32_t record_start = 0;
    std::uint32_t upper = 0;  // upper 16 bits of the byte address, as the last type 04 record set
    auto flush = [&] {
        if (!data.empty())
            append_record(out, static_cast<std::uint16_t>(record_start & 0xFFFF), 0x00, data);
        data.clear();
    };
    for (const auto& [word_address, cell] : memory.cells()) {
        const std::uint32_t byte_address = word_address * 2;
        if (data.empty() || byte_address != record_start + data.size() ||
            byte_address % kRecordSpan == 0) {
            flush();
            record_start = byte_address;
            if ((byte_address >> 16) != upper) {
                upper = byte_address >> 16;
                append_record(out, 0, 0x04,
                              {static_cast<std::uint8_t>(upper >> 8),
                               static_cast<std::uint8_t>(upper & 0xFF)});
            }
        }
        data.push_back(static_cast<std::uint8_t>(cell.value & 0xFF));
        data.push_back(static_cast<std::uint8_t>(cell.value >> 8));
    }
    flush();
    append_record(out, 0, 0x01, {});
    return out;
}

bool write_hex_file(const std::string& path, const Memory& memory) {
    const std::string text = hex_dump(memory);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace target
