// The bootloader's writes per cell, held against the wear goal: 50,000 downloads before any cell
// that downloads write every time reaches its minimum endurance (the data EEPROM's 100,000 erase
// and write cycles, DS30292 and DS39582 D120). Those cells are the two bytes of the download
// marker at the EEPROM's top, S and D: a download writes each at most once (S = S + 1 at its
// first frame when the last download was complete, whether or not the frame changes anything,
// D = S ^ A5 at the run command), one that changes nothing writes those two and no other cell,
// and none writes a flash cell of the bootloader's own (its region less the reset slot). Counted
// from the chip's log, on a part of each family and memory size, the marker's bytes being elsewhere
// on the 4K parts.
#include "tests/chip/board/cell_writes.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "firmware/memory_map.inc"
#include "tests/chip/case_printer.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
constexpr unsigned EEPROM_ENDURANCE = 100000, WEAR_GOAL_DOWNLOADS = 50000;

const family_case PARTS[] = {{"16f877", *pic_part_named("16f877")},
                             {"16f874", *pic_part_named("16f874")},
                             {"16f877a", *pic_part_named("16f877a")},
                             {"16f874a", *pic_part_named("16f874a")}};

word_map blink() {
    return hex_file_words(BLINK);
}

word_map blink_with(uint32_t address, uint16_t value) {
    word_map words = blink();
    words[address] = value;
    return words;
}

struct writes_case {
    const char* name;
    // The download before the one counted, if any: the chip is fresh before it.
    word_map (*before)();
    word_map (*counted)();
    bool changes;  // whether the counted download changes anything the chip holds
};

const writes_case CASES[] = {
    {"first_download_on_", nullptr, blink, true},
    {"changed_program_word_on_", blink, [] { return blink_with(0x0010, 0x0123); }, true},
    {"changed_eeprom_byte_on_", blink, [] { return blink_with(EEPROM_BASE + 1, 0x00ED); }, true},
    {"changed_reset_word_on_", blink, [] { return blink_with(0x0001, 0x2806); }, true},
    {"unchanged_program_on_", blink, blink, false},
};

// What cell held after the sessions before session: its last write in them, else erased.
uint16_t held_before(const chip_process& chip, size_t session, uint32_t cell, uint16_t erased) {
    uint16_t value = erased;
    for (size_t s = 1; s < session; s++) {
        for (const cell_write& w : session_cell_writes(chip, s)) {
            if (w.address == cell)
                value = w.value;
        }
    }
    return value;
}

// A write as the failure messages show it: "21FE=00".
std::string cell_text(uint32_t cell, unsigned value) {
    char text[16];
    snprintf(text, sizeof text, "%04X=%02X", static_cast<unsigned>(cell), value & 0xFF);
    return text;
}

class cell_writes : public testing::TestWithParam<std::tuple<writes_case, family_case>> {};

TEST_P(cell_writes, stay_within_the_wear_goal) {
    const writes_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    chip_process chip(chip_options(part, BAUD, {"--reset-on-attach"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-cell-writes");
    size_t session = 0;
    for (word_map (*program)() : {c.before, c.counted}) {
        if (program == nullptr)
            continue;
        const run_result run = download(chip, BAUD,
                                        files.write("program" + std::to_string(++session) + ".hex",
                                                    hex_text_of(program(), 16)));
        ASSERT_EQ(run.status, 0) << run.out << run.err << chip.account();
        ASSERT_TRUE(ends_with(run.out, STARTED)) << run.out;
    }
    ASSERT_TRUE(chip.stop()) << chip.account();

    const uint32_t s_cell = EEPROM_BASE + EEPROM_MARKER_S(part.eeprom_bytes);
    const uint32_t d_cell = EEPROM_BASE + EEPROM_MARKER_D(part.eeprom_bytes);
    const std::vector<cell_write> writes = session_cell_writes(chip, session);
    write_counts counts = session_write_counts(chip, session);
    for (const auto& [cell, count] : counts.program) {
        const bool region = cell >= part.boot_start() && cell < part.flash_words;
        const bool slot = cell >= part.reset_slot() && cell < part.reset_slot() + RESET_WORDS;
        EXPECT_FALSE(region && !slot) << "bootloader cell " << std::hex << cell << " written";
    }
    for (const uint32_t cell : {s_cell, d_cell}) {
        const unsigned count = counts.eeprom[cell];
        EXPECT_LE(count, 1u) << "marker byte " << std::hex << cell << chip.account();
        if (count > 0) {
            EXPECT_GE(EEPROM_ENDURANCE / count, WEAR_GOAL_DOWNLOADS) << std::hex << cell;
        }
    }

    // The marker's writes, in their place among the session's: S first when the last download
    // was complete, D last. Every download here brings frames, so a complete marker is cleared
    // and set again whether or not the download changes anything.
    const uint16_t s = held_before(chip, session, s_cell, 0xFF);
    const uint16_t d = held_before(chip, session, d_cell, 0xFF);
    const bool complete = d == (s ^ MARKER_KEY);
    std::vector<std::string> expected, seen;
    if (complete)
        expected.push_back(cell_text(s_cell, (s + 1) & 0xFF));
    const uint16_t new_s = complete ? (s + 1) & 0xFF : s;
    expected.push_back(cell_text(d_cell, new_s ^ MARKER_KEY));
    for (size_t i = 0; i < writes.size(); i++) {
        const bool marker = writes[i].address == s_cell || writes[i].address == d_cell;
        if (marker)
            seen.push_back(cell_text(writes[i].address, writes[i].value));
        const bool first = i == 0, last = i + 1 == writes.size();
        if (writes[i].address == s_cell) {
            EXPECT_TRUE(first) << "S written after another cell" << chip.account();
        } else if (writes[i].address == d_cell) {
            EXPECT_TRUE(last) << "D written before another cell" << chip.account();
        }
    }
    EXPECT_EQ(seen, expected) << chip.account();
    if (!c.changes) {
        EXPECT_EQ(writes.size(), seen.size())
            << "a cell but the marker's written" << chip.account();
    }

    // The dump shows a complete download (erased bytes are left out of it).
    const word_map memory = chip.memory();
    const uint16_t s_held = memory.count(s_cell) ? memory.at(s_cell) : 0xFF;
    const uint16_t d_held = memory.count(d_cell) ? memory.at(d_cell) : 0xFF;
    EXPECT_EQ(d_held, s_held ^ MARKER_KEY) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(parts, cell_writes,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(PARTS)),
                         combined_case_name());

}  // namespace
