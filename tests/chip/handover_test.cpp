// What the bootloader leaves to the program it starts, and what a program can do to it: programs
// downloaded through the bootloader with the real hexpush (tests/chip/programs), on a chip of each
// family. A program that writes the data EEPROM the way code for older PICs does must write the
// EEPROM, not the bootloader's flash; a program that jumps back to 0x0000 with interrupts on and
// another bank selected must get the bootloader, which then takes the next download.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/download.h"
#include "tests/chip/programs/eeprom_writer_program.h"
#include "tests/chip/programs/interrupt_reentry_program.h"
#include "tests/support/case_names.h"

namespace {

constexpr unsigned long BAUD = 9600;

// Whether memory holds value at address.
bool holds(const word_map& memory, uint32_t address, uint16_t value) {
    const auto held = memory.find(address);
    return held != memory.end() && held->second == value;
}

// The bootloader's own words, as the chip's firmware file has them, less the reset slot, which
// downloads write: after any program they must still be there.
void expect_bootloader_intact(const word_map& memory, const pic_part& part) {
    for (const auto& [address, value] : firmware_words(BAUD, part)) {
        const bool slot = address >= part.reset_slot() && address < part.reset_slot() + RESET_WORDS;
        if (address >= part.flash_words || slot)
            continue;
        EXPECT_TRUE(holds(memory, address, value))
            << "bootloader word " << std::hex << address << " changed";
    }
}

class handover : public testing::TestWithParam<family_case> {};

// The EEPROM writer, loaded and started by the bootloader, writes its four EEPROM bytes and no
// program word; a reset later (a host that opens the line resets this chip) the bootloader
// answers a download of the same file, which writes no program word (the program, started
// again, writes its EEPROM bytes again), and its words are as they were.
TEST_P(handover, a_program_writing_the_eeprom_without_eepgd_writes_the_eeprom) {
    const pic_part* found = pic_part_named(GetParam().name);
    ASSERT_NE(found, nullptr);
    const pic_part& part = *found;
    chip_process chip(chip_options(
        part, BAUD, {"--reset-on-attach", std::string("--watch=") + EEPROM_WRITER_DONE_PIN}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result first = download(chip, BAUD, eeprom_writer_file());
    ASSERT_EQ(first.status, 0) << first.out << chip.account();
    ASSERT_TRUE(chip.wait_for_events("edge", 1, 20.0))
        << "the program never finished" << chip.account();
    const run_result again = download(chip, BAUD, eeprom_writer_file());
    EXPECT_EQ(again.status, 0) << again.out << chip.account();
    EXPECT_TRUE(ends_with(again.out, STARTED)) << again.out;
    for (const std::string& write : session_events(chip, 2, "write"))
        EXPECT_EQ(write.rfind("program", 0), std::string::npos) << write << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();

    const word_map memory = chip.memory();
    for (const auto& [address, value] : eeprom_writer_bytes()) {
        EXPECT_TRUE(holds(memory, address, value))
            << "EEPROM byte " << std::hex << address << chip.account();
    }
    for (unsigned stray : EEPROM_WRITER_STRAY_WORDS)
        EXPECT_EQ(memory.count(stray), 0u) << "program word " << std::hex << stray;
    expect_bootloader_intact(memory, part);
}

// The interrupt-driven program takes the next host's first sync itself and jumps to 0x0000
// with GIE, PEIE and RCIE on, in bank 3, an EEPROM write under way: the bootloader starts over,
// answers a later sync and takes the whole download; the program's EEPROM byte is written.
TEST_P(handover, a_program_going_back_to_0000_with_interrupts_on_gets_the_bootloader) {
    const pic_part* found = pic_part_named(GetParam().name);
    ASSERT_NE(found, nullptr);
    const pic_part& part = *found;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result first = download(chip, BAUD, interrupt_reentry_file(BAUD));
    ASSERT_EQ(first.status, 0) << first.out << chip.account();
    ASSERT_TRUE(ends_with(first.out, STARTED)) << first.out;

    const run_result next = download(chip, BAUD, BLINK);
    EXPECT_EQ(next.status, 0) << next.out << chip.account();
    EXPECT_TRUE(ends_with(next.out, BLINK_WRITTEN)) << next.out << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();

    const word_map memory = chip.memory();
    for (const auto& [address, value] : placed(hex_file_words(BLINK), part)) {
        EXPECT_TRUE(holds(memory, address, value))
            << "word " << std::hex << address << chip.account();
    }
    for (const auto& [address, value] : reentry_eeprom_byte()) {
        EXPECT_TRUE(holds(memory, address, value))
            << "the program's EEPROM byte " << std::hex << address;
    }
    expect_bootloader_intact(memory, part);
}

INSTANTIATE_TEST_SUITE_P(families, handover, testing::ValuesIn(FAMILIES), case_name());

}  // namespace
