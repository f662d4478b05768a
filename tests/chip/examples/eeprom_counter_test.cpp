// examples/eeprom-counter.hex downloaded through the bootloader with the real hexpush and started,
// on a chip of each family. The program reads its own program memory (a table read, which leaves
// EECON1.EEPGD set) and then writes six data EEPROM bytes through examples/eeprom_write.inc: they
// land in the EEPROM, no program word is written after the download's own, and the chip holds
// what the download left, 0x0000-0x0003 and the bootloader's region as they were. The same
// program with the include's clearing of EEPGD taken out writes those bytes to program memory
// instead, over the bootloader's jump at 0x0000-0x0003: the fault that the include keeps away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

constexpr unsigned long BAUD = 9600;
const std::string EEPROM_COUNTER = std::string(HEXPUSH_SOURCE_DIR) + "/examples/eeprom-counter.hex";
// The same program, assembled with eeprom_write.inc's `bcf EECON1, EEPGD` taken out.
const std::string WITHOUT_EEPGD_CLEARED =
    std::string(HEXPUSH_CHIP_EXAMPLE_VARIANTS) + "/eeprom-counter.hex";
// PORTB shows the count's low byte once the bytes are written: RB0's first edge, as the count
// becomes 1, says that the program is done.
const char DONE_PIN[] = "rb0";

// What the program writes at its first start after a download, as the write events log it: the
// count 1, low byte first, at EEPROM 0x00-0x03, and its version word 0x0102 at 0x04-0x05.
const std::vector<std::string> FIRST_START_WRITES = {"eeprom 2100 01", "eeprom 2101 00",
                                                     "eeprom 2102 00", "eeprom 2103 00",
                                                     "eeprom 2104 01", "eeprom 2105 02"};

// The same bytes as the chip's dump shows the data EEPROM.
word_map first_start_bytes() {
    return {{0x2100, 0x01}, {0x2101, 0x00}, {0x2102, 0x00},
            {0x2103, 0x00}, {0x2104, 0x01}, {0x2105, 0x02}};
}

// The word at address as the dump holds it: 3FFF, blank, where the dump leaves it out.
uint16_t word_at(const word_map& memory, uint32_t address) {
    const auto held = memory.find(address);
    return held == memory.end() ? 0x3FFF : held->second;
}

// Whether a write event writes the program word at address, whatever the value.
bool writes_program_word(const std::string& write, uint32_t address) {
    const std::string any_value = program_write(address, 0);  // "program AAAA 0000"
    const size_t value_digits = 4;
    return write.size() == any_value.size() &&
           write.compare(0, write.size() - value_digits, any_value, 0,
                         any_value.size() - value_digits) == 0;
}

// The write events after the download's last, the marker made done (a first download: D written
// as S, erased, ^ MARKER_KEY): the started program's.
std::vector<std::string> program_writes(const chip_process& chip, const pic_part& part) {
    const std::vector<std::string> writes = chip.events("write");
    const std::string done = eeprom_write(marker_d(part), 0xFF ^ MARKER_KEY);
    for (size_t i = writes.size(); i > 0; i--) {
        if (writes[i - 1] == done)
            return std::vector<std::string>(writes.begin() + static_cast<long>(i), writes.end());
    }
    ADD_FAILURE() << "the download never made the marker done";
    return {};
}

// A chip of the family, the file downloaded into it and the program run until its pin's edge.
class started_counter {
  public:
    started_counter(const pic_part& part, const std::string& file)
        : chip_(chip_options(part, BAUD, {std::string("--watch=") + DONE_PIN})) {
        if (chip_.line().empty())
            return;
        run_ = download(chip_, BAUD, file);
        finished_ = chip_.wait_for_events("edge", 1, 20.0);
        stopped_ = chip_.stop();
    }
    const chip_process& chip() const { return chip_; }
    const run_result& run() const { return run_; }
    // What the run printed and what the chip saw, for a failure's message.
    std::string account() const { return run_.out + run_.err + chip_.account(); }
    // Whether the download succeeded and the program ran to its edge, the chip stopped after.
    bool ran() const {
        return !chip_.line().empty() && run_.status == 0 && ends_with(run_.out, STARTED) &&
               finished_ && stopped_;
    }

  private:
    chip_process chip_;
    run_result run_;
    bool finished_ = false;
    bool stopped_ = false;
};

class eeprom_counter : public testing::TestWithParam<family_case> {};

// Its EEPROM bytes reach the EEPROM and nothing else is written: the chip holds exactly what the
// download left with the program's bytes on it, the bootloader's jump at 0x0000-0x0003 and its
// region (the reset slot and the marker as the download wrote them) included.
TEST_P(eeprom_counter, writes_its_bytes_to_the_eeprom_after_a_table_read) {
    const pic_part& part = GetParam().chip;
    const started_counter counter(part, EEPROM_COUNTER);
    ASSERT_TRUE(counter.ran()) << counter.account();
    EXPECT_EQ(program_writes(counter.chip(), part), FIRST_START_WRITES);

    const word_map firmware = firmware_words(BAUD, part);
    const word_map memory = counter.chip().memory();
    for (uint32_t address = 0; address < RESET_WORDS; address++) {
        EXPECT_EQ(word_at(memory, address), firmware.at(address))
            << "the bootloader's jump, word " << address;
    }
    word_map expected = after_download(firmware, hex_file_words(EEPROM_COUNTER), part);
    for (const auto& [address, value] : first_start_bytes())
        expected[address] = value;
    EXPECT_EQ(memory, expected);
}

// Written the way of the 16F84, the same bytes go to program memory at EEADRH:EEADR, which the
// table read left at 0x0000: the bootloader's jump is overwritten, and no EEPROM byte is written.
// This is what the test above would see of an include that did not clear EEPGD.
TEST_P(eeprom_counter, without_eepgd_cleared_writes_over_the_bootloaders_jump) {
    const pic_part& part = GetParam().chip;
    const started_counter counter(part, WITHOUT_EEPGD_CLEARED);
    ASSERT_TRUE(counter.ran()) << counter.account();
    const std::vector<std::string> writes = program_writes(counter.chip(), part);
    ASSERT_GE(writes.size(), RESET_WORDS) << counter.chip().account();
    for (uint32_t address = 0; address < RESET_WORDS; address++)
        EXPECT_TRUE(writes_program_word(writes[address], address)) << writes[address];
    for (const std::string& write : writes)
        EXPECT_EQ(write.rfind("eeprom", 0), std::string::npos) << write;

    const word_map firmware = firmware_words(BAUD, part);
    const word_map memory = counter.chip().memory();
    for (uint32_t address = 0; address < RESET_WORDS; address++) {
        EXPECT_NE(word_at(memory, address), firmware.at(address))
            << "word " << address << " still holds the bootloader's jump";
    }
}

INSTANTIATE_TEST_SUITE_P(families, eeprom_counter, testing::ValuesIn(FAMILIES), case_name());

}  // namespace
