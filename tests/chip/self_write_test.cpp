// The chip's self-writes as on silicon, with the self_write program (self_write.asm) in the chip:
// the A parts' write buffer (words land four at a time, when the group's last word is written),
// and with --write-time the parts' write times (the CPU halted through a program-memory write,
// running on through a data EEPROM write).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/echo_program.h"
#include "tests/support/case_names.h"
#include "tests/support/chip_process.h"
#include "tests/support/write_counts.h"

namespace {

using case_printer::operator<<;

constexpr double CPS = 20e6 / 4;  // the chip's instruction cycles per second at 20 MHz
constexpr uint8_t WRITE = 'W', EEPROM_WRITE = 'E', READ = 'R';

// What the program answers a command with.
struct answer {
    unsigned polls = 0;  // the polls that found WR still set
    unsigned word = 0;   // what the address holds after
    bool operator==(const answer& other) const {
        return polls == other.polls && word == other.word;
    }
};

// The self_write program on a chip, and a host that gives it commands.
class self_writing_chip {
  public:
    explicit self_writing_chip(const std::vector<std::string>& options) : chip_(with(options)) {
        if (!chip_.line().empty())
            host_ = std::make_unique<chip_host>(chip_.line(), 9600);
    }
    chip_process& chip() { return chip_; }

    // The answer to a command; a word of FFFF when none came.
    answer command(uint8_t op, unsigned address, unsigned value = 0) {
        host_->send({op, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                     static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
        const std::vector<uint8_t> bytes = host_->receive(4, 10.0);
        if (bytes.size() != 4)
            return {0, 0xFFFF};
        return {unsigned(bytes[0]) << 8 | bytes[1], unsigned(bytes[2]) << 8 | bytes[3]};
    }
    unsigned write(unsigned address, unsigned value) { return command(WRITE, address, value).word; }
    unsigned read(unsigned address) { return command(READ, address).word; }
    bool stop() {
        host_.reset();
        return chip_.stop();
    }

  private:
    static std::vector<std::string> with(std::vector<std::string> options) {
        options.push_back("--firmware=" + self_write_file());
        return options;
    }

    chip_process chip_;
    std::unique_ptr<chip_host> host_;
};

struct buffer_case {
    const char* name;
    const char* chip;
    bool buffered;  // an A part
};

class write_buffer : public testing::TestWithParam<buffer_case> {};

// On an A part a word lands only with its group's last word (EEADR<1:0> = 11), the four buffer
// registers at once, and a buffer register keeps its word until it is loaded again; before that
// the group reads back as it was. Other parts write each word at once.
TEST_P(write_buffer, lands_words_in_groups_of_four_on_the_a_parts_only) {
    const buffer_case& c = GetParam();
    const unsigned blank = 0x3FFF;
    self_writing_chip chip({std::string("--chip=") + c.chip});
    ASSERT_FALSE(chip.chip().line().empty()) << chip.chip().account();

    EXPECT_EQ(chip.write(0x0900, 0x0001), c.buffered ? blank : 0x0001);
    EXPECT_EQ(chip.write(0x0901, 0x0002), c.buffered ? blank : 0x0002);
    EXPECT_EQ(chip.write(0x0902, 0x0003), c.buffered ? blank : 0x0003);
    EXPECT_EQ(chip.read(0x0900), c.buffered ? blank : 0x0001);
    EXPECT_EQ(chip.write(0x0903, 0x0004), 0x0004u);
    EXPECT_EQ(chip.read(0x0900), 0x0001u);
    // A group with only its first and last word written: the middle two come from the buffer.
    EXPECT_EQ(chip.write(0x0904, 0x0AAA), c.buffered ? blank : 0x0AAA);
    EXPECT_EQ(chip.write(0x0907, 0x0BBB), 0x0BBBu);
    ASSERT_TRUE(chip.stop()) << chip.chip().account();

    word_map expected = hex_file_words(self_write_file());
    for (unsigned i = 0; i < 4; i++)
        expected[0x0900 + i] = static_cast<uint16_t>(i + 1);
    expected[0x0904] = 0x0AAA;
    expected[0x0907] = 0x0BBB;
    std::vector<std::string> writes = {"program 0900 0001", "program 0901 0002",
                                       "program 0902 0003", "program 0903 0004",
                                       "program 0904 0AAA"};
    std::vector<std::string> loads;
    if (c.buffered) {
        expected[0x0905] = 0x0002;
        expected[0x0906] = 0x0003;
        writes.insert(writes.end(), {"program 0905 0002", "program 0906 0003"});
        loads = {"program 0900 0001", "program 0901 0002", "program 0902 0003",
                 "program 0904 0AAA"};
    }
    writes.push_back("program 0907 0BBB");
    EXPECT_EQ(chip.chip().memory(), expected);
    EXPECT_EQ(chip.chip().events("write"), writes);
    EXPECT_EQ(chip.chip().events("load"), loads);
}

INSTANTIATE_TEST_SUITE_P(chips, write_buffer,
                         testing::Values(buffer_case{"16f877", "16f877", false},
                                         buffer_case{"16f873", "16f873", false},
                                         buffer_case{"16f877a", "16f877a", true},
                                         buffer_case{"16f873a", "16f873a", true}),
                         case_name());

struct width_case {
    const char* name;
    const char* chip;
    const char* write_time;  // --write-time's value; empty for none
    unsigned address;
    unsigned written;  // EEDATH:EEDATA, its top two bits set
};

class program_word : public testing::TestWithParam<width_case> {};

// Flash keeps 14 bits: what EEDATH holds above them is neither stored nor read back, on either
// family, at gpsim's write time or the part's.
TEST_P(program_word, keeps_fourteen_bits_of_eedath_and_eedata) {
    const width_case& c = GetParam();
    std::vector<std::string> options = {std::string("--chip=") + c.chip};
    if (*c.write_time != '\0')
        options.push_back(std::string("--write-time=") + c.write_time);
    self_writing_chip chip(options);
    ASSERT_FALSE(chip.chip().line().empty()) << chip.chip().account();
    EXPECT_EQ(chip.write(c.address, c.written), c.written & 0x3FFF);
    EXPECT_EQ(chip.read(c.address), c.written & 0x3FFF);
    ASSERT_TRUE(chip.stop()) << chip.chip().account();
    EXPECT_EQ(chip.chip().memory().at(c.address), c.written & 0x3FFF);
}

INSTANTIATE_TEST_SUITE_P(
    parts, program_word,
    testing::Values(width_case{"word_write_16f877", "16f877", "", 0x0900, 0xC123},
                    width_case{"word_write_in_the_parts_time_16f874", "16f874", "typical", 0x0900,
                               0xFFFE},
                    width_case{"group_write_16f877a", "16f877a", "", 0x0903, 0x8AAA}),
    case_name());

struct wear_case {
    const char* name;
    const char* chip;
    unsigned group_word_cycles;  // what each word of 0900-0902 went through
};

class writes_per_cell : public testing::TestWithParam<wear_case> {};

// The log's count of erase/write cycles per cell: 0900-0903 written once each and 0903 once
// more, the EEPROM byte 2110 twice. A 16F87x's word write wears its word only; an A part's
// group write, at each write of 0903, wears all four words of the group; a word only loaded into
// the buffer wears nothing.
TEST_P(writes_per_cell, counts_what_each_write_erases_and_writes) {
    const wear_case& c = GetParam();
    self_writing_chip chip({std::string("--chip=") + c.chip});
    ASSERT_FALSE(chip.chip().line().empty()) << chip.chip().account();
    for (unsigned i = 0; i < 4; i++)
        chip.write(0x0900 + i, 0x0100 + i);
    chip.write(0x0903, 0x0200);
    chip.command(EEPROM_WRITE, 0x0010, 0x00A5);
    chip.command(EEPROM_WRITE, 0x0010, 0x005A);
    ASSERT_TRUE(chip.stop()) << chip.chip().account();

    const write_counts counts = count_writes(chip.chip().log());
    const unsigned g = c.group_word_cycles;
    EXPECT_EQ(counts.program,
              (std::map<unsigned, unsigned>{{0x0900, g}, {0x0901, g}, {0x0902, g}, {0x0903, 2}}))
        << chip.chip().account();
    EXPECT_EQ(counts.eeprom, (std::map<unsigned, unsigned>{{0x2110, 2}}));
    EXPECT_EQ(counts.most(), 2u);
}

INSTANTIATE_TEST_SUITE_P(chips, writes_per_cell,
                         testing::Values(wear_case{"word_writes_16f877", "16f877", 1},
                                         wear_case{"group_writes_16f877a", "16f877a", 2}),
                         case_name());

// The buffer registers hold 3FFF after power-up: a group's last word written first brings three
// blank words with it.
TEST(write_buffer_at_power_up, holds_blank_words) {
    self_writing_chip chip({"--chip=16f876a"});
    ASSERT_FALSE(chip.chip().line().empty()) << chip.chip().account();
    EXPECT_EQ(chip.write(0x0A03, 0x0123), 0x0123u);
    ASSERT_TRUE(chip.stop()) << chip.chip().account();
    EXPECT_EQ(chip.chip().events("write"),
              (std::vector<std::string>{"program 0A00 3FFF", "program 0A01 3FFF",
                                        "program 0A02 3FFF", "program 0A03 0123"}));
    EXPECT_TRUE(chip.chip().events("load").empty());
}

struct time_case {
    const char* name;
    const char* chip;
    const char* write_time;  // --write-time's value; empty for none
    uint8_t op;
    unsigned address;
    double seconds;           // how long the write takes; 0 for gpsim's own few cycles
    bool halted;              // the CPU does not run meanwhile
    unsigned after = 0x0055;  // what the address reads back after
};

class write_time : public testing::TestWithParam<time_case> {};

// A write takes its part's time: RB0 is high from just before the write to just after WR is
// seen clear; the program polls WR all the while unless the CPU is halted.
TEST_P(write_time, takes_the_parts_time_with_the_cpu_halted_for_program_memory) {
    const time_case& c = GetParam();
    std::vector<std::string> options = {std::string("--chip=") + c.chip, "--watch=rb0"};
    if (*c.write_time != '\0')
        options.push_back(std::string("--write-time=") + c.write_time);
    self_writing_chip chip(options);
    ASSERT_FALSE(chip.chip().line().empty()) << chip.chip().account();
    const answer a = chip.command(c.op, c.address, 0x0055);
    EXPECT_EQ(a.word, c.after);
    ASSERT_TRUE(chip.stop()) << chip.chip().account();

    const std::vector<std::string> edges = chip.chip().events("edge");
    ASSERT_EQ(edges.size(), 2u) << chip.chip().account();
    const auto cycle_of = [](const std::string& e) { return std::stod(e.substr(e.find(' '))); };
    const double cycles = cycle_of(edges[1]) - cycle_of(edges[0]);
    // The few instructions around the write: the unlock sequence, a poll or two.
    const double around = 80;
    EXPECT_GE(cycles, c.seconds * CPS) << chip.chip().account();
    EXPECT_LE(cycles, c.seconds * CPS + around) << chip.chip().account();
    if (c.halted)
        EXPECT_EQ(a.polls, 0u);
    else
        EXPECT_GE(a.polls, c.seconds * CPS / 8) << "the CPU did not run on through the write";
}

INSTANTIATE_TEST_SUITE_P(
    parts, write_time,
    testing::Values(
        time_case{"gpsims_own_program", "16f877", "", WRITE, 0x0900, 0, false},
        time_case{"gpsims_own_eeprom", "16f877", "", EEPROM_WRITE, 0x0010, 0, false},
        time_case{"typical_program", "16f877", "typical", WRITE, 0x0900, 4e-3, true},
        time_case{"max_program", "16f874", "max", WRITE, 0x0900, 8e-3, true},
        time_case{"typical_eeprom", "16f877", "typical", EEPROM_WRITE, 0x0010, 4e-3, false},
        time_case{"typical_eeprom_on_a_4k_part", "16f874", "typical", EEPROM_WRITE, 0x0010, 4e-3,
                  false},
        time_case{"max_eeprom", "16f877a", "max", EEPROM_WRITE, 0x0010, 8e-3, false},
        time_case{"a_part_buffer_load", "16f877a", "max", WRITE, 0x0902, 0, true, 0x3FFF},
        time_case{"a_part_typical_group", "16f877a", "typical", WRITE, 0x0903, 4e-3, true},
        time_case{"a_part_max_group", "16f873a", "max", WRITE, 0x0903, 8e-3, true}),
    case_name());

}  // namespace
