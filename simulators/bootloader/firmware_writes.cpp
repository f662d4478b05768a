// The firmware's writes: the EEPROM marker cleared, then groups and EEPROM bytes that differ.
#include "simulators/bootloader/firmware_writes.h"

#include <array>

#include "simulators/bootloader/text.h"

namespace target {

namespace {

// The log lines of one call, with runs of written EEPROM addresses kept open to be joined.
class write_lines {
  public:
    // A byte at address was written; it joins the open run when it follows it.
    void byte(std::uint32_t address) {
        if (open_ && last_ + 1 == address) {
            last_ = address;
            return;
        }
        close();
        open_ = true;
        first_ = last_ = address;
    }
    // A group was written whole: a line of its own.
    void group(std::uint32_t first) {
        close();
        lines_.push_back(line(first, first + GROUP_WORDS - 1));
    }
    void note(const std::string& text) {
        close();
        lines_.push_back(text);
    }
    std::vector<std::string> done() {
        close();
        return std::move(lines_);
    }

  private:
    static std::string line(std::uint32_t first, std::uint32_t last) {
        return "write " + hex(first, 4) + ' ' + hex(last, 4);
    }
    void close() {
        if (open_)
            lines_.push_back(line(first_, last_));
        open_ = false;
    }

    std::vector<std::string> lines_;
    bool open_ = false;
    std::uint32_t first_ = 0, last_ = 0;
};

bool holds(const memory_contents& memory, std::uint32_t address, std::uint16_t word) {
    return memory.read(address) == stored_value(address, word);
}

// One EEPROM byte set to value, unless it holds it.
void write_byte(memory_contents& memory, std::uint32_t address, std::uint8_t value) {
    if (!holds(memory, address, value))
        memory.write(address, value);
}

std::uint8_t byte_at(const memory_contents& memory, std::uint32_t address) {
    return static_cast<std::uint8_t>(memory.read(address) & 0xFF);
}

// At the start of every frame taken: a complete marker made incomplete by the next session
// count.
void clear_marker(memory_contents& memory, const memory_map& map, write_lines& lines) {
    if (!marker_complete(memory, map))
        return;
    write_byte(memory, map.marker_s(),
               static_cast<std::uint8_t>(byte_at(memory, map.marker_s()) + 1));
    lines.note("marker cleared");
}

}  // namespace

bool marker_complete(const memory_contents& memory, const memory_map& map) {
    return byte_at(memory, map.marker_d()) == (byte_at(memory, map.marker_s()) ^ MARKER_KEY);
}

std::vector<std::string> mark_done(memory_contents& memory, const memory_map& map) {
    if (marker_complete(memory, map))
        return {};
    write_byte(memory, map.marker_d(),
               static_cast<std::uint8_t>(byte_at(memory, map.marker_s()) ^ MARKER_KEY));
    return {"marker done"};
}

std::vector<std::string> write_frame(memory_contents& memory, const memory_map& map,
                                     const std::vector<placed_word>& words,
                                     std::uint8_t& slot_brought) {
    write_lines lines;
    clear_marker(memory, map, lines);
    for (std::size_t i = 0; i < words.size();) {
        const std::uint32_t at = words[i].address;
        if (region_of(at) == memory_region::eeprom) {
            if (!holds(memory, at, words[i].word)) {
                memory.write(at, words[i].word);
                lines.byte(at);
            }
            ++i;
            continue;
        }
        // The group's image: the frame's words in it (those that follow in the frame at its
        // addresses), the rest merged from the flash, or 3FFF in the slot for words that no
        // frame of the session brought.
        const std::uint32_t group = group_of(at);
        const bool slot = group == map.reset_slot();
        std::array<std::uint16_t, GROUP_WORDS> image;
        std::array<bool, GROUP_WORDS> brought{};
        std::size_t end = i;
        for (; end < words.size() && group_of(words[end].address) == group &&
               region_of(words[end].address) == memory_region::program;
             ++end) {
            const std::uint32_t k = words[end].address - group;
            image[k] = stored_value(words[end].address, words[end].word);
            brought[k] = true;
            if (slot)
                slot_brought = static_cast<std::uint8_t>(slot_brought | (1u << k));
        }
        bool differs = false;
        for (std::uint32_t k = 0; k < GROUP_WORDS; ++k) {
            if (!brought[k])
                image[k] =
                    slot && (slot_brought & (1u << k)) == 0 ? 0x3FFF : memory.read(group + k);
            differs = differs || !holds(memory, group + k, image[k]);
        }
        if (differs) {
            lines.group(group);
            for (std::uint32_t k = 0; k < GROUP_WORDS; ++k) {
                if (!holds(memory, group + k, image[k]))
                    memory.write(group + k, image[k]);
            }
        }
        i = end;
    }
    return lines.done();
}

}  // namespace target
