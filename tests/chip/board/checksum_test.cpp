// The checksum command on the chip, byte for byte, after the test has downloaded a program
// itself: ranges of program memory (0x0000-0x0003 from the reset slot) and of the data EEPROM
// (the marker's two bytes seen as erased, 00FF), answered EC, B, S1 S2 as worked out from the
// words a read gives (S1 and S2 over the words' bytes, which are not sent), a count byte of 00
// taken as 256 words, and the whole program memory below the region in runs of 256; ranges within
// the ID and configuration words (E6), or that are not all below the region or all in the EEPROM
// (F3), refused with S1 S2. A single changed word and two words traded in place change B, and so
// do the trades and paired changes that check bytes over the words alone would miss; a request
// cut short is dropped without a word, and the next byte that is no command gets F5; a byte of it
// with a framing error gets F5 alone, and the request asked again is answered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "firmware/replies.inc"
#include "tests/chip/board/raw_download.h"
#include "tests/chip/board/raw_query.h"
#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/chip/raw_read.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
// Well past the frame gap (40 ms) that ends a request whose bytes stop.
constexpr useconds_t GAP_PASSED_MICROSECONDS = 300000;
// A limit, not a measure: a checksum of 256 words takes the chip under 20000 cycles, well within
// it.
constexpr double SUMS_SECONDS = 10.0;
// How long a test listens after a whole reply for a byte that must not come.
constexpr double NO_MORE_SECONDS = 0.5;

const family_case PARTS[] = {{"16f877", *pic_part_named("16f877")},
                             {"16f874", *pic_part_named("16f874")},
                             {"16f877a", *pic_part_named("16f877a")},
                             {"16f874a", *pic_part_named("16f874a")}};

// Reset words, words from 0x0004 on with command bytes among them, a word just below the
// region, EEPROM bytes at both ends below the marker's.
word_map program(const pic_part& part) {
    word_map words = {{0x0000, 0x0000}, {0x0001, 0x2804}, {0x0002, 0x00ED}, {0x0003, 0x3FFF}};
    for (uint32_t i = 0; i < 24; i++)
        words[0x0004 + i] = static_cast<uint16_t>((0x00E1 + 0x0101 * i) & 0x3FFF);
    words[part.boot_start() - 1] = 0x2ABC;
    for (uint32_t i = 0; i < 8; i++) {
        words[EEPROM_BASE + i] = static_cast<uint16_t>(0xE3 + i);
        words[EEPROM_BASE + part.eeprom_bytes - MARKER_EEPROM_BYTES - 1 - i] = 0x10 * i;
    }
    return words;
}

struct range_case {
    const char* name;
    uint16_t (*address)(const pic_part&);
    uint16_t (*count)(const pic_part&);
    uint8_t refusal;  // 0: answered with the sum
};

const range_case RANGES[] = {
    {"last_run_below_the_region_on_",
     [](const pic_part& p) -> uint16_t { return p.boot_start() - CHECKSUM_MAX_WORDS; },
     [](const pic_part&) -> uint16_t { return CHECKSUM_MAX_WORDS; }, 0},
    {"count_byte_00_is_256_words_on_", [](const pic_part&) -> uint16_t { return 0; },
     [](const pic_part&) -> uint16_t { return CHECKSUM_MAX_WORDS; }, 0},
    // The address low byte ED and the count byte E3: the request's, not commands.
    {"command_bytes_in_the_request_on_", [](const pic_part&) -> uint16_t { return 0x00ED; },
     [](const pic_part&) -> uint16_t { return 0xE3; }, 0},
    {"reset_words_on_", [](const pic_part&) -> uint16_t { return 0; },
     [](const pic_part&) -> uint16_t { return 4; }, 0},
    {"one_word_on_", [](const pic_part&) -> uint16_t { return 0x0009; },
     [](const pic_part&) -> uint16_t { return 1; }, 0},
    {"last_word_below_the_region_on_",
     [](const pic_part& p) -> uint16_t { return p.boot_start() - 1; },
     [](const pic_part&) -> uint16_t { return 1; }, 0},
    {"whole_eeprom_on_", [](const pic_part&) -> uint16_t { return EEPROM_BASE; },
     [](const pic_part& p) -> uint16_t { return p.eeprom_bytes; }, 0},
    {"marker_bytes_on_",
     [](const pic_part& p) -> uint16_t {
         return EEPROM_BASE + p.eeprom_bytes - MARKER_EEPROM_BYTES;
     },
     [](const pic_part&) -> uint16_t { return MARKER_EEPROM_BYTES; }, 0},
    {"wrapping_past_ffff_on_", [](const pic_part&) -> uint16_t { return 0xFFFF; },
     [](const pic_part&) -> uint16_t { return 2; }, REFUSE_ADDRESS},
    {"into_the_region_on_", [](const pic_part& p) -> uint16_t { return p.boot_start() - 1; },
     [](const pic_part&) -> uint16_t { return 2; }, REFUSE_ADDRESS},
    // The count byte 00 taken as 256 words reaches the region's first word.
    {"into_the_region_with_count_byte_00_on_",
     [](const pic_part& p) -> uint16_t { return p.boot_start() - CHECKSUM_MAX_WORDS + 1; },
     [](const pic_part&) -> uint16_t { return CHECKSUM_MAX_WORDS; }, REFUSE_ADDRESS},
    {"in_the_region_on_", [](const pic_part& p) -> uint16_t { return p.boot_start(); },
     [](const pic_part&) -> uint16_t { return 1; }, REFUSE_ADDRESS},
    {"id_words_on_", [](const pic_part&) -> uint16_t { return ID_BASE; },
     [](const pic_part&) -> uint16_t { return ID_COUNT; }, UNREADABLE},
    {"configuration_word_on_", [](const pic_part&) -> uint16_t { return CONFIG_ADDRESS; },
     [](const pic_part&) -> uint16_t { return 1; }, UNREADABLE},
    {"id_words_to_the_configuration_word_on_", [](const pic_part&) -> uint16_t { return ID_BASE; },
     [](const pic_part&) -> uint16_t { return CONFIG_ADDRESS - ID_BASE + 1; }, UNREADABLE},
    {"configuration_word_into_the_gap_on_",
     [](const pic_part&) -> uint16_t { return CONFIG_ADDRESS; },
     [](const pic_part&) -> uint16_t { return 2; }, REFUSE_ADDRESS},
    {"gap_into_the_eeprom_on_", [](const pic_part&) -> uint16_t { return EEPROM_BASE - 1; },
     [](const pic_part&) -> uint16_t { return 2; }, REFUSE_ADDRESS},
    {"past_the_eeprom_on_",
     [](const pic_part& p) -> uint16_t { return EEPROM_BASE + p.eeprom_bytes - 1; },
     [](const pic_part&) -> uint16_t { return 2; }, REFUSE_ADDRESS},
};

// The chip with program downloaded by the test, its session left open on host.
void download_program(chip_process& chip, chip_host& host, const word_map& words) {
    host.send({0xEA});
    ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
    for (const auto& [address, frame] : group_frames(words)) {
        ASSERT_EQ(send_frame(host, frame), (std::vector<uint8_t>{DATA_OK, DONE}))
            << std::hex << address << chip.account();
    }
}

std::vector<uint8_t> expected_reply(const word_map& held, uint16_t address, uint16_t count) {
    return checksum_reply(address, read_words(held, address, count));
}

class checksum : public testing::TestWithParam<std::tuple<range_case, family_case>> {};

TEST_P(checksum, of_a_range_is_answered_byte_for_byte) {
    const range_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    const word_map words = program(part);
    download_program(chip, host, words);
    if (HasFatalFailure())
        return;
    const uint16_t address = c.address(part), count = c.count(part);
    const std::vector<uint8_t> expected = c.refusal != 0
                                              ? checksum_refusal(address, count, c.refusal)
                                              : expected_reply(words, address, count);
    host.send(checksum_request(address, count));
    EXPECT_EQ(host.receive(expected.size(), SUMS_SECONDS), expected) << chip.account();
    EXPECT_EQ(host.receive(1, NO_MORE_SECONDS), std::vector<uint8_t>()) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(parts, checksum,
                         testing::Combine(testing::ValuesIn(RANGES), testing::ValuesIn(PARTS)),
                         combined_case_name());

// A host sums program memory a run of up to 256 words at a time: every run below the region is
// answered over the words downloaded, the reset words from the slot, the last word below the
// region in the last run.
class checksum_in_runs : public testing::TestWithParam<family_case> {};

TEST_P(checksum_in_runs, covers_program_memory_below_the_region) {
    const pic_part& part = GetParam().chip;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    const word_map words = program(part);
    download_program(chip, host, words);
    if (HasFatalFailure())
        return;
    for (uint32_t address = 0; address < part.boot_start(); address += CHECKSUM_MAX_WORDS) {
        SCOPED_TRACE(address);
        const std::vector<uint8_t> expected =
            expected_reply(words, static_cast<uint16_t>(address), CHECKSUM_MAX_WORDS);
        host.send(checksum_request(static_cast<uint16_t>(address), CHECKSUM_MAX_WORDS));
        // Exactly the reply's bytes: a wait for one more would outlast the session's idle end
        // (3 s), and the next request would come to a closed session. A byte too many shows in
        // the next reply.
        ASSERT_EQ(host.receive(expected.size(), SUMS_SECONDS), expected) << chip.account();
    }
}

INSTANTIATE_TEST_SUITE_P(parts, checksum_in_runs, testing::ValuesIn(PARTS), case_name());

class checksum_of : public testing::TestWithParam<family_case> {};

TEST_P(checksum_of, a_range_with_one_word_changed_has_another_B) {
    const pic_part& part = GetParam().chip;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    word_map words = program(part);
    download_program(chip, host, words);
    if (HasFatalFailure())
        return;
    const uint16_t count = 0x40;
    const std::vector<uint8_t> before = expected_reply(words, 0, count);
    host.send(checksum_request(0, count));
    ASSERT_EQ(host.receive(before.size(), SUMS_SECONDS), before) << chip.account();

    words[0x0010] ^= 0x0100;
    ASSERT_EQ(send_frame(host, raw_frame(0x0010, {words[0x0010]})),
              (std::vector<uint8_t>{DATA_OK, DONE}))
        << chip.account();
    const std::vector<uint8_t> after = expected_reply(words, 0, count);
    host.send(checksum_request(0, count));
    EXPECT_EQ(host.receive(after.size(), SUMS_SECONDS), after) << chip.account();
    EXPECT_NE(std::vector<uint8_t>(before.begin() + 1, before.begin() + 3),
              std::vector<uint8_t>(after.begin() + 1, after.begin() + 3));
}

// B weighs each word by its distance from the range's end: two words of the download traded in
// place change it.
TEST_P(checksum_of, a_range_with_two_words_traded_has_another_B) {
    const pic_part& part = GetParam().chip;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    word_map words = program(part);
    download_program(chip, host, words);
    if (HasFatalFailure())
        return;
    const uint16_t count = 0x20;
    const std::vector<uint8_t> before = expected_reply(words, 0, count);
    host.send(checksum_request(0, count));
    ASSERT_EQ(host.receive(before.size(), SUMS_SECONDS), before) << chip.account();

    std::swap(words[0x0004], words[0x0005]);
    ASSERT_EQ(send_frame(host, raw_frame(0x0004, {words[0x0004], words[0x0005]})),
              (std::vector<uint8_t>{DATA_OK, DONE}))
        << chip.account();
    const std::vector<uint8_t> after = expected_reply(words, 0, count);
    host.send(checksum_request(0, count));
    EXPECT_EQ(host.receive(after.size(), SUMS_SECONDS), after) << chip.account();
    EXPECT_NE(std::vector<uint8_t>(before.begin() + 1, before.begin() + 3),
              std::vector<uint8_t>(after.begin() + 1, after.begin() + 3));
}

TEST_P(checksum_of, a_request_cut_short_is_dropped_and_the_next_stray_byte_gets_F5) {
    const pic_part& part = GetParam().chip;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    host.send({0xEA});
    ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
    const std::vector<uint8_t> request = checksum_request(0, 4);
    host.send(std::vector<uint8_t>(request.begin(), request.begin() + 3));
    usleep(GAP_PASSED_MICROSECONDS);
    EXPECT_EQ(host.receive(1, 0.2), std::vector<uint8_t>()) << chip.account();
    host.send({0x00});
    EXPECT_EQ(host.receive(2, 1.0), std::vector<uint8_t>{REFUSE_INCOMPLETE}) << chip.account();
    usleep(GAP_PASSED_MICROSECONDS);
    host.send(request);
    const std::vector<uint8_t> expected = expected_reply({}, 0, 4);
    EXPECT_EQ(host.receive(expected.size() + 1, 1.0), expected) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, checksum_of, testing::ValuesIn(FAMILIES), case_name());

// Changes to two neighbouring words that check bytes over the words' bytes alone would not see
// (S1 keeps its sum, S2 moves by a multiple of 256): the firmware's B tells them. The test writes
// the words at 0x0010, asks for the checksum, writes them changed and asks again.
struct unseen_change_case {
    const char* name;
    uint16_t words[2];
    uint16_t changed[2];
};

const unseen_change_case UNSEEN_CHANGES[] = {
    // The same high byte, low bytes 0x80 apart, traded.
    {"neighbours_whose_low_bytes_are_80_apart_traded_on_", {0x1234, 0x12B4}, {0x12B4, 0x1234}},
    // One 0x80 up and the next 0x80 down, each in its low byte.
    {"neighbours_changed_against_each_other_on_", {0x1200, 0x1380}, {0x1280, 0x1300}},
};

// The check bytes over words' bytes alone, as S1 and S2 over them from 0.
std::vector<uint8_t> check_bytes_of(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes = {0x00};  // a command byte for with_check_bytes to leave out
    for (const uint16_t w : words)
        push_word(bytes, w);
    return with_check_bytes(bytes, {});
}

class checksum_change : public testing::TestWithParam<std::tuple<unseen_change_case, family_case>> {
};

TEST_P(checksum_change, that_check_bytes_over_the_words_miss_has_another_B) {
    const unseen_change_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    const uint16_t address = 0x0010, count = 0x20;
    word_map before = program(part), after = before;
    for (uint32_t i = 0; i < 2; i++) {
        before[address + i] = c.words[i];
        after[address + i] = c.changed[i];
    }
    ASSERT_EQ(check_bytes_of(read_words(before, 0, count)),
              check_bytes_of(read_words(after, 0, count)))
        << "a change that the check bytes over the words see";
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    download_program(chip, host, before);
    if (HasFatalFailure())
        return;
    const std::vector<uint8_t> first = expected_reply(before, 0, count);
    host.send(checksum_request(0, count));
    ASSERT_EQ(host.receive(first.size(), SUMS_SECONDS), first) << chip.account();

    ASSERT_EQ(send_frame(host, raw_frame(address, {c.changed[0], c.changed[1]})),
              (std::vector<uint8_t>{DATA_OK, DONE}))
        << chip.account();
    const std::vector<uint8_t> second = expected_reply(after, 0, count);
    host.send(checksum_request(0, count));
    EXPECT_EQ(host.receive(second.size(), SUMS_SECONDS), second) << chip.account();
    EXPECT_NE(checksum_b(read_words(before, 0, count)), checksum_b(read_words(after, 0, count)));
}

INSTANTIATE_TEST_SUITE_P(families, checksum_change,
                         testing::Combine(testing::ValuesIn(UNSEEN_CHANGES),
                                          testing::ValuesIn(FAMILIES)),
                         combined_case_name());

// A byte of the request with a framing error: F5 alone, without S1 and S2; the request asked
// again after the line has been quiet is answered.
struct line_error_case {
    const char* name;
    unsigned byte;  // of the request, 1 the address high byte; the chip counts EA as its first
};

const line_error_case LINE_ERRORS[] = {{"framing_error_in_the_address_high_byte_on_", 1},
                                       {"framing_error_in_the_count_byte_on_", 3}};

class checksum_line : public testing::TestWithParam<std::tuple<line_error_case, family_case>> {};

TEST_P(checksum_line, error_gets_F5_alone_and_the_request_again_is_answered) {
    const line_error_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    // The chip counts the host's bytes from 1: EA, then E5, then the request's.
    const std::string flawed = "--framing-error=" + std::to_string(2 + c.byte);
    chip_process chip(chip_options(part, BAUD, {flawed}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    host.send({0xEA});
    ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
    const std::vector<uint8_t> request = checksum_request(0, 4);
    host.send(request);
    EXPECT_EQ(host.receive(2, 1.0), std::vector<uint8_t>{REFUSE_INCOMPLETE}) << chip.account();
    usleep(GAP_PASSED_MICROSECONDS);
    host.send(request);
    const std::vector<uint8_t> expected = expected_reply({}, 0, 4);
    EXPECT_EQ(host.receive(expected.size() + 1, 1.0), expected) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, checksum_line,
                         testing::Combine(testing::ValuesIn(LINE_ERRORS),
                                          testing::ValuesIn(FAMILIES)),
                         combined_case_name());

}  // namespace
