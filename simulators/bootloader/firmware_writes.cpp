// The firmware's writes: changed words only, per group, behind the download marker.
#include "simulators/bootloader/firmware_writes.h"

#include "simulators/bootloader/text.h"

namespace target {

namespace {

// The log lines of one call, with runs of written addresses kept open to be joined.
class write_lines {
  public:
    // A word at address was written; it joins the open run when it follows it.
    void word(std::uint32_t address) {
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

// The marker's four words set to value, as the firmware writes them: the group whole on an A part,
// the words that differ on the others; either way the cells of those that differ change.
void write_marker(memory_contents& memory, const memory_map& map, std::uint16_t value) {
    for (std::uint32_t a = map.marker(); a < map.marker() + MARKER_WORDS; ++a) {
        if (!holds(memory, a, value))
            memory.write(a, value);
    }
}

}  // namespace

bool marker_done(const memory_contents& memory, const memory_map& map) {
    return memory.read(map.marker()) == MARKER_DONE;
}

std::vector<std::string> mark_done(memory_contents& memory, const memory_map& map) {
    if (marker_done(memory, map))
        return {};
    write_marker(memory, map, MARKER_DONE);
    return {"marker done"};
}

std::vector<std::string> write_frame(memory_contents& memory, const memory_map& map,
                                     const std::vector<placed_word>& words) {
    write_lines lines;
    const auto before_a_change = [&]() {
        if (memory.read(map.marker()) == MARKER_CLEARED)
            return;
        write_marker(memory, map, MARKER_CLEARED);
        lines.note("marker cleared");
    };
    for (std::size_t i = 0; i < words.size();) {
        const std::uint32_t at = words[i].address;
        if (region_of(at) == memory_region::eeprom) {
            if (!holds(memory, at, words[i].word)) {
                before_a_change();
                memory.write(at, words[i].word);
                lines.word(at);
            }
            ++i;
            continue;
        }
        // The frame's words in this group: those that follow in the frame at its addresses.
        const std::uint32_t group = group_of(at);
        std::size_t end = i;
        bool changes = false;
        for (; end < words.size() && group_of(words[end].address) == group &&
               region_of(words[end].address) == memory_region::program;
             ++end)
            changes = changes || !holds(memory, words[end].address, words[end].word);
        if (changes) {
            before_a_change();
            if (map.part->group_writes())
                lines.group(group);
            for (std::size_t k = i; k < end; ++k) {
                if (holds(memory, words[k].address, words[k].word))
                    continue;
                memory.write(words[k].address, words[k].word);
                if (!map.part->group_writes())
                    lines.word(words[k].address);
            }
        }
        i = end;
    }
    return lines.done();
}

}  // namespace target
