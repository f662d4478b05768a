// The firmware's identity (E1) and checksum (E5) commands under its map, byte for byte: the
// identity of each memory size, the checksum's B and check bytes over ranges of program words,
// the reset words, EEPROM bytes and the marker's bytes, a count byte of 0 for 256 words, command
// bytes in the request, a single changed word changing the reply, words traded in place and
// words changed against each other changing B, even where check bytes over the words alone stay,
// the words as the read gives them, the refusals, a request cut short at each of its bytes; and
// both as bytes that mean nothing to a closed session and to the whole chip. B and the check
// bytes are worked out here again, as docs/protocol.md gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "feeding.h"
#include "frames.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;
using namespace std::chrono_literals;

namespace {

const byte_list SYNC = {CMD_SYNC};

const pic_part& part(const char* name) {
    const pic_part* found = pic_part_named(name);
    EXPECT_NE(found, nullptr) << name;
    return found != nullptr ? *found : DEFAULT_PART;
}

// bytes, then S1 and S2 over after_command (the request's bytes after its command byte) and
// bytes: both from 0, S1 += b, then S2 += S1, modulo 256.
byte_list checked(const byte_list& after_command, const byte_list& bytes) {
    unsigned s1 = 0, s2 = 0;
    for (std::uint8_t b : after_command + bytes) {
        s1 = (s1 + b) % 256;
        s2 = (s2 + s1) % 256;
    }
    return bytes + byte_list{static_cast<std::uint8_t>(s1), static_cast<std::uint8_t>(s2)};
}

byte_list high_low(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

struct identity_case {
    const char* name;
    const char* part;
    bool reads;        // built with the read command
    byte_list fields;  // after E0 and before S1 S2, the region's start left out
};

// Where the region's first word goes among the fields: after the version and the flash words.
constexpr std::size_t REGION_FIELD_AT = 4;

void PrintTo(const identity_case& c, std::ostream* os) {
    *os << c.name;
}

class Identity : public testing::TestWithParam<identity_case> {};

// The fields: version 00 01, flash words, the region's first word, EEPROM bytes, marker bytes 02
// and the commands (01 read, 02 checksum; no line-speed measuring).
TEST_P(Identity, SaysWhatTheBootloaderIs) {
    const identity_case& c = GetParam();
    fault_settings faults;
    faults.no_read_command = !c.reads;
    simulated_bootloader chip{faults, memory_map{&part(c.part)}};
    feed(chip, SYNC);
    const answers heard = feed(chip, {CMD_IDENTIFY});
    const byte_list fields = byte_list(c.fields.begin(), c.fields.begin() + REGION_FIELD_AT) +
                             high_low(part(c.part).boot_start()) +
                             byte_list(c.fields.begin() + REGION_FIELD_AT, c.fields.end());
    const byte_list want = checked({}, byte_list{0xE0} + fields);
    EXPECT_EQ(heard.bytes(), want);
    EXPECT_EQ(want.size(), 13u);
    EXPECT_EQ(heard.events, std::vector<std::string>{"identify"});
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Identity,
    testing::Values(
        identity_case{"P16f877", "16f877", true, {0x00, 0x01, 0x20, 0x00, 0x01, 0x00, 0x02, 0x03}},
        identity_case{
            "P16f876a", "16f876a", true, {0x00, 0x01, 0x20, 0x00, 0x01, 0x00, 0x02, 0x03}},
        identity_case{"P16f874", "16f874", true, {0x00, 0x01, 0x10, 0x00, 0x00, 0x80, 0x02, 0x03}},
        identity_case{"P16f873aWithoutRead",
                      "16f873a",
                      false,
                      {0x00, 0x01, 0x10, 0x00, 0x00, 0x80, 0x02, 0x02}}),
    case_name());

// A session of its own before: frames written and run. Then the checksum request, alone: the
// first word and the count byte, 0 standing for 256 words.
struct checksum_case {
    const char* name;
    const char* part;
    std::vector<byte_list> frames;
    std::uint16_t first;
    std::uint8_t count;
    std::uint8_t kind;
    std::vector<std::uint16_t> words;  // with REPLY_CHECKSUM: the values summed, in order
};

void PrintTo(const checksum_case& c, std::ostream* os) {
    *os << c.name;
}

byte_list checksum_request(std::uint16_t first, std::uint8_t count) {
    return byte_list{CMD_CHECKSUM} + high_low(first) + byte_list{count};
}

// The words' bytes, each word high byte first, as a read sends them.
byte_list word_bytes(const std::vector<std::uint16_t>& words) {
    byte_list bytes;
    for (std::uint16_t w : words)
        bytes = bytes + high_low(w);
    return bytes;
}

// B over words in order: A and B from 0, A = A + w, then B = B + A, modulo 65536.
std::uint16_t b_of(const std::vector<std::uint16_t>& words) {
    std::uint32_t a = 0, b = 0;
    for (std::uint16_t w : words) {
        a = (a + w) % 65536;
        b = (b + a) % 65536;
    }
    return static_cast<std::uint16_t>(b);
}

// The reply to a checksum request over words: EC, B, then S1 and S2 over the request's bytes
// after E5, EC, the words' bytes (not sent) and B, in that order.
byte_list sum_reply(const byte_list& after_command, const std::vector<std::uint16_t>& words) {
    const byte_list b = high_low(b_of(words));
    const byte_list checks =
        checked(after_command, byte_list{REPLY_CHECKSUM} + word_bytes(words) + b);
    return byte_list{REPLY_CHECKSUM} + b + byte_list(checks.end() - 2, checks.end());
}

class Checksum : public testing::TestWithParam<checksum_case> {};

TEST_P(Checksum, SumsTheRangeOrRefusesIt) {
    const checksum_case& c = GetParam();
    simulated_bootloader chip{fault_settings{}, memory_map{&part(c.part)}};
    byte_list download = SYNC;
    for (const byte_list& frame : c.frames)
        download = download + frame;
    feed(chip, download + byte_list{CMD_RUN});
    chip.new_session();
    feed(chip, SYNC);
    const auto before = chip.memory().cells();

    const byte_list request = checksum_request(c.first, c.count);
    const answers heard = feed(chip, request);
    const byte_list after_command(request.begin() + 1, request.end());
    EXPECT_EQ(heard.bytes(), c.kind == REPLY_CHECKSUM ? sum_reply(after_command, c.words)
                                                      : checked(after_command, {c.kind}));
    ASSERT_FALSE(heard.events.empty());
    EXPECT_EQ(heard.events.front(), "checksum " + hex(c.first, 4) + ' ' + hex(c.count, 2));
    EXPECT_EQ(chip.memory().cells().size(), before.size()) << "a checksum writes nothing";
}

const std::vector<byte_list> PROGRAM = {block_frame(0x0000, {0x2805, 0x3001, 0x00ED, 0xFFFF}),
                                        block_frame(0x0100, {0x0E3A, 0x3FFF, 0x00EA})};
const std::vector<byte_list> EEPROM = {block_frame(0x2100, {0x3FE9, 0x00ED})};

std::vector<std::uint16_t> erased(std::size_t count, std::uint16_t value = 0x3FFF) {
    return std::vector<std::uint16_t>(count, value);
}

// count erased words with the words of PROGRAM's second frame (0x0100-0x0102) at at.
std::vector<std::uint16_t> erased_around_second_frame(std::size_t count, std::size_t at) {
    std::vector<std::uint16_t> words = erased(count);
    words[at] = 0x0E3A;
    words[at + 2] = 0x00EA;
    return words;
}

// An 8K part's 256 EEPROM bytes after EEPROM: its two bytes, then erased ones, the marker's two
// last.
std::vector<std::uint16_t> whole_eeprom_of_8k() {
    std::vector<std::uint16_t> words = erased(0x100, 0x00FF);
    words[0] = 0x00E9;
    words[1] = 0x00ED;
    return words;
}

// A 4K part's 128 EEPROM bytes after EEPROM: its two bytes, then erased ones up to the marker's
// two, which read as erased too.
std::vector<std::uint16_t> whole_eeprom_of_4k() {
    std::vector<std::uint16_t> words = erased(0x80, 0x00FF);
    words[0] = 0x00E9;
    words[1] = 0x00ED;
    return words;
}

// An 8K part's region starts at BOOT_REGION_START; a 4K part's at its own.
constexpr std::uint32_t REGION_4K = pic_part_named("16f874")->boot_start();

INSTANTIATE_TEST_SUITE_P(
    Sums, Checksum,
    testing::Values(
        checksum_case{"OneErasedWord", "16f877", {}, 0x0100, 1, REPLY_CHECKSUM, erased(1)},
        checksum_case{"ResetWordsFromTheSlot",
                      "16f877",
                      PROGRAM,
                      0x0000,
                      5,
                      REPLY_CHECKSUM,
                      {0x2805, 0x3001, 0x00ED, 0x3FFF, 0x3FFF}},
        checksum_case{"WordsAs14Bits",
                      "16f877a",
                      PROGRAM,
                      0x00FF,
                      5,
                      REPLY_CHECKSUM,
                      {0x3FFF, 0x0E3A, 0x3FFF, 0x00EA, 0x3FFF}},
        // The last 256 words below the region, count byte 0: A and B wrap round 65536.
        checksum_case{"LastRunBelowTheRegion",
                      "16f877",
                      {},
                      static_cast<std::uint16_t>(BOOT_REGION_START - 0x100),
                      0,
                      REPLY_CHECKSUM,
                      erased(0x100)},
        // From the reset words on, the reset slot erased as nothing was downloaded.
        checksum_case{
            "CountZeroIs256Words", "16f877", {}, 0x0000, 0, REPLY_CHECKSUM, erased(0x100)},
        // The address low byte ED and the count byte E3 are the request's, not commands.
        checksum_case{"CommandBytesInTheRequest", "16f877", PROGRAM, 0x00ED, 0xE3, REPLY_CHECKSUM,
                      erased_around_second_frame(0xE3, 0x0100 - 0x00ED)},
        checksum_case{"CountByteEA", "16f877", PROGRAM, 0x0100, 0xEA, REPLY_CHECKSUM,
                      erased_around_second_frame(0xEA, 0)},
        checksum_case{"LastWordBelowTheRegionOf4K",
                      "16f874a",
                      {},
                      static_cast<std::uint16_t>(REGION_4K - 1),
                      1,
                      REPLY_CHECKSUM,
                      erased(1)},
        checksum_case{"EepromBytesAs00XX",
                      "16f877",
                      EEPROM,
                      0x2100,
                      3,
                      REPLY_CHECKSUM,
                      {0x00E9, 0x00ED, 0x00FF}},
        // The download before set the marker's D byte: the sum sees both bytes erased.
        checksum_case{"MarkerBytesAsErased", "16f877", EEPROM, 0x21FD, 3, REPLY_CHECKSUM,
                      erased(3, 0x00FF)},
        checksum_case{"MarkerBytesAsErasedOf4K", "16f874", EEPROM, 0x2100, 0x80, REPLY_CHECKSUM,
                      whole_eeprom_of_4k()},
        checksum_case{"WholeEepromWithCountZero", "16f877", EEPROM, 0x2100, 0, REPLY_CHECKSUM,
                      whole_eeprom_of_8k()}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    Refusals, Checksum,
    testing::Values(
        checksum_case{"PastFFFF", "16f877", {}, 0xFFFF, 2, REFUSE_ADDRESS, {}},
        checksum_case{"IntoTheRegion",
                      "16f877",
                      {},
                      static_cast<std::uint16_t>(BOOT_REGION_START - 1),
                      2,
                      REFUSE_ADDRESS,
                      {}},
        checksum_case{"IntoTheRegionOf4K",
                      "16f874",
                      {},
                      static_cast<std::uint16_t>(REGION_4K),
                      1,
                      REFUSE_ADDRESS,
                      {}},
        checksum_case{"Where8KPartsHaveProgramOn4K", "16f874", {}, 0x1000, 1, REFUSE_ADDRESS, {}},
        // Up to the region with the count byte 0 taken as 256 words, not as none.
        checksum_case{"IntoTheRegionWithCountZero",
                      "16f877",
                      {},
                      static_cast<std::uint16_t>(BOOT_REGION_START - 0xFF),
                      0,
                      REFUSE_ADDRESS,
                      {}},
        checksum_case{"IdWords", "16f877", {}, 0x2000, 4, REPLY_UNREADABLE, {}},
        checksum_case{"ConfigurationWord", "16f877", {}, 0x2007, 1, REPLY_UNREADABLE, {}},
        checksum_case{
            "IdWordsToTheConfigurationWord", "16f877", {}, 0x2000, 8, REPLY_UNREADABLE, {}},
        checksum_case{"ProgramIntoTheIdWords", "16f877", {}, 0x1FFF, 2, REFUSE_ADDRESS, {}},
        checksum_case{"ConfigurationWordIntoTheGap", "16f877", {}, 0x2007, 2, REFUSE_ADDRESS, {}},
        checksum_case{"GapIntoTheEeprom", "16f877", {}, 0x20FF, 2, REFUSE_ADDRESS, {}},
        checksum_case{"PastTheEeprom", "16f877", {}, 0x21FF, 2, REFUSE_ADDRESS, {}},
        checksum_case{"PastTheEepromOf4K", "16f874", {}, 0x2100, 0x81, REFUSE_ADDRESS, {}},
        checksum_case{
            "PastTheEepromWithCountZeroOf4K", "16f874", {}, 0x2100, 0, REFUSE_ADDRESS, {}}),
    case_name());

// Any one word of a range changed, by any amount, changes the reply: a host that compares
// replies finds it. B alone may miss one (0x2000 more at the first of 16 words adds 16 * 0x2000,
// 0 modulo 65536), which S1 and S2 then see; so the whole reply is compared.
TEST(ChecksumOfAChangedWord, ChangesTheReply) {
    const memory_map map{&DEFAULT_PART};
    const byte_list request = checksum_request(0x0200, 16);
    simulated_bootloader plain{fault_settings{}, map};
    feed(plain, SYNC);
    const byte_list base = feed(plain, request).bytes();
    for (std::uint16_t i = 0; i < 16; ++i) {
        for (std::uint16_t word : {0x3FFE, 0x0000, 0x1FFF}) {
            SCOPED_TRACE("word " + std::to_string(i) + " " + hex(word, 4));
            simulated_bootloader chip{fault_settings{}, map};
            feed(chip, SYNC + block_frame(0x0200 + i, {word}));
            const byte_list changed = feed(chip, request).bytes();
            ASSERT_EQ(changed.size(), base.size());
            EXPECT_NE(changed, base);
        }
    }
}

// Words that trade places change B, which weighs each word by its distance from the range's
// end. So for every pair of a run of 16 words that all differ.
TEST(ChecksumOfWordsInAnotherOrder, ChangesB) {
    const memory_map map{&DEFAULT_PART};
    const byte_list request = checksum_request(0x0200, 16);
    std::vector<std::uint16_t> words;
    for (std::uint16_t i = 0; i < 16; ++i)
        words.push_back(static_cast<std::uint16_t>(0x3000 + 0x0011 * i));
    simulated_bootloader plain{fault_settings{}, map};
    feed(plain, SYNC + block_frame(0x0200, words));
    const byte_list base = feed(plain, request).bytes();
    ASSERT_EQ(base.size(), 5u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            SCOPED_TRACE("words " + std::to_string(i) + " and " + std::to_string(j));
            std::vector<std::uint16_t> traded = words;
            std::swap(traded[i], traded[j]);
            simulated_bootloader chip{fault_settings{}, map};
            feed(chip, SYNC + block_frame(0x0200, traded));
            const byte_list reply = feed(chip, request).bytes();
            ASSERT_EQ(reply.size(), base.size());
            EXPECT_NE(byte_list(reply.begin() + 1, reply.begin() + 3),
                      byte_list(base.begin() + 1, base.begin() + 3));
        }
    }
}

// Changes to a range that check bytes over its words' bytes alone would not see: B tells them.
// Each case puts its words, and then its changed words, at 0x0200 and asks for the range.
struct unseen_change_case {
    const char* name;
    std::uint8_t count;                  // the request's count byte
    std::vector<std::uint16_t> words;    // from 0x0200 on
    std::vector<std::uint16_t> changed;  // the same, some of them changed
};

void PrintTo(const unseen_change_case& c, std::ostream* os) {
    *os << c.name;
}

class ChecksumOfAnUnseenChange : public testing::TestWithParam<unseen_change_case> {};

// The words of a range of count words (0 for 256) from 0x0200: erased, words over the first.
std::vector<std::uint16_t> whole_range(std::uint8_t count,
                                       const std::vector<std::uint16_t>& words) {
    std::vector<std::uint16_t> range = erased(count == 0 ? 256 : count);
    std::copy(words.begin(), words.end(), range.begin());
    return range;
}

TEST_P(ChecksumOfAnUnseenChange, ChangesB) {
    const unseen_change_case& c = GetParam();
    const std::vector<std::uint16_t> before = whole_range(c.count, c.words);
    const std::vector<std::uint16_t> after = whole_range(c.count, c.changed);
    ASSERT_NE(before, after);
    // The case is one that the check bytes over the words' bytes miss.
    const byte_list checks_before = checked({}, word_bytes(before));
    const byte_list checks_after = checked({}, word_bytes(after));
    ASSERT_EQ(byte_list(checks_before.end() - 2, checks_before.end()),
              byte_list(checks_after.end() - 2, checks_after.end()));

    const memory_map map{&DEFAULT_PART};
    const byte_list request = checksum_request(0x0200, c.count);
    const byte_list after_command(request.begin() + 1, request.end());
    std::vector<byte_list> replies;
    for (const std::vector<std::uint16_t>* words : {&c.words, &c.changed}) {
        simulated_bootloader chip{fault_settings{}, map};
        byte_list download = SYNC;
        for (std::size_t at = 0; at < words->size(); at += 16) {
            const std::size_t end = std::min(words->size(), at + 16);
            download = download + block_frame(static_cast<std::uint16_t>(0x0200 + at),
                                              std::vector<std::uint16_t>(words->begin() + at,
                                                                         words->begin() + end));
        }
        feed(chip, download);
        replies.push_back(feed(chip, request).bytes());
    }
    EXPECT_EQ(replies[0], sum_reply(after_command, before));
    EXPECT_EQ(replies[1], sum_reply(after_command, after));
    EXPECT_NE(b_of(before), b_of(after));
}

// w words of 3FFF with words at the given places; the rest of the range stays erased.
std::vector<std::uint16_t> with_words(std::size_t w,
                                      std::vector<std::pair<std::size_t, std::uint16_t>> at) {
    std::vector<std::uint16_t> words = erased(w);
    for (const auto& [place, word] : at)
        words[place] = word;
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Trades, ChecksumOfAnUnseenChange,
    testing::Values(
        // Side by side, the same high byte and low bytes 0x80 apart: S2 moves by 2 * 0x80.
        unseen_change_case{
            "NeighboursWhoseLowBytesAre80Apart", 16, {0x1234, 0x12B4}, {0x12B4, 0x1234}},
        // 128 words apart, 256 bytes: S2 moves by a multiple of 256.
        unseen_change_case{"WordsOf128Apart", 0, with_words(129, {{0, 0x0001}, {128, 0x2805}}),
                           with_words(129, {{0, 0x2805}, {128, 0x0001}})},
        // One word 0x80 up and its neighbour 0x80 down, each in its low byte.
        unseen_change_case{
            "NeighboursChangedAgainstEachOther", 16, {0x1200, 0x1380}, {0x1280, 0x1300}},
        // One word 1 up and one 128 words on 1 down.
        unseen_change_case{"WordsOf128ApartChangedAgainstEachOther", 0,
                           with_words(129, {{0, 0x0010}, {128, 0x0010}}),
                           with_words(129, {{0, 0x0011}, {128, 0x000F}})}),
    case_name());

// The checksum of a range is the read's reply to it with the words left out and B in their
// place: worked out here from the words that a read of the same range answers, in the same
// session, so that the two commands cannot see different words.
struct read_range_case {
    const char* name;
    std::uint16_t first;
    std::uint8_t count;  // 1 to 32, a read's
};

void PrintTo(const read_range_case& c, std::ostream* os) {
    *os << c.name;
}

class ChecksumAndRead : public testing::TestWithParam<read_range_case> {};

TEST_P(ChecksumAndRead, SeeTheSameWords) {
    const read_range_case& c = GetParam();
    simulated_bootloader chip{fault_settings{}, memory_map{&DEFAULT_PART}};
    byte_list download = SYNC;
    for (const byte_list& frame : PROGRAM)
        download = download + frame;
    for (const byte_list& frame : EEPROM)
        download = download + frame;
    feed(chip, download);

    const byte_list read =
        feed(chip, byte_list{CMD_READ} + high_low(c.first) + byte_list{c.count}).bytes();
    ASSERT_EQ(read.size(), 1 + 2 * std::size_t{c.count} + 2);
    ASSERT_EQ(read.front(), REPLY_WORDS);
    std::vector<std::uint16_t> words;
    for (std::size_t i = 1; i + 2 < read.size(); i += 2)
        words.push_back(static_cast<std::uint16_t>(read[i] << 8 | read[i + 1]));

    const byte_list request = checksum_request(c.first, c.count);
    EXPECT_EQ(feed(chip, request).bytes(),
              sum_reply(byte_list(request.begin() + 1, request.end()), words));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ChecksumAndRead,
    testing::Values(read_range_case{"ResetWordsAndAfter", 0x0000, 8},
                    read_range_case{"AroundTheSecondFrame", 0x00F0, 32},
                    read_range_case{"LastWordsBelowTheRegion",
                                    static_cast<std::uint16_t>(BOOT_REGION_START - 32), 32},
                    read_range_case{"EepromBytes", 0x2100, 4},
                    read_range_case{"MarkerBytes", 0x21FE, 2}),
    case_name());

// A refused checksum came whole: the session goes on as it was, and a run command after it is
// taken. So for both refusals, the ID words' E6 and F3.
TEST(ChecksumRefused, LeavesTheSessionAsItWas) {
    using refused_request = std::pair<byte_list, std::uint8_t>;
    for (const auto& [request, refusal] :
         {refused_request{checksum_request(0x2007, 1), REPLY_UNREADABLE},
          refused_request{checksum_request(0x20FF, 2), REFUSE_ADDRESS}}) {
        SCOPED_TRACE(hex(refusal, 2));
        simulated_bootloader chip{fault_settings{}, memory_map{&DEFAULT_PART}};
        feed(chip, SYNC + block_frame(0x0010, {0x0001}), 1s);
        const answers refused = feed(chip, request + byte_list{CMD_RUN}, 2s);
        EXPECT_EQ(refused.bytes(),
                  checked(byte_list(request.begin() + 1, request.end()), byte_list{refusal}) +
                      byte_list{REPLY_DONE});
    }
}

// Cut short after any of its bytes, the request is dropped in silence; the byte that is no
// command then draws F5.
struct cut_case {
    const char* name;
    std::size_t bytes_sent;  // of the request's four, E5 first
};

void PrintTo(const cut_case& c, std::ostream* os) {
    *os << c.name;
}

class ChecksumCutShort : public testing::TestWithParam<cut_case> {};

TEST_P(ChecksumCutShort, IsDroppedAndOwesF5) {
    const cut_case& c = GetParam();
    simulated_bootloader chip{fault_settings{}, memory_map{&DEFAULT_PART}};
    feed(chip, SYNC, 1s);
    const byte_list request = checksum_request(0x0000, 4);
    EXPECT_TRUE(
        feed(chip, byte_list(request.begin(), request.begin() + c.bytes_sent), 1s).replies.empty());
    EXPECT_EQ(chip.quiet_until(2s).events,
              std::vector<std::string>{"drop incomplete " + std::to_string(c.bytes_sent - 1)});
    EXPECT_EQ(feed(chip, {0x04}, 3s).bytes(), byte_list{REFUSE_INCOMPLETE});
}

INSTANTIATE_TEST_SUITE_P(Cuts, ChecksumCutShort,
                         testing::Values(cut_case{"AfterTheCommandByte", 1},
                                         cut_case{"AfterTheAddressHighByte", 2},
                                         cut_case{"BeforeTheCountByte", 3}),
                         case_name());

// In a closed session both are stray bytes; to the whole chip, bytes that mean nothing.
TEST(IdentityAndChecksumElsewhere, AreAnsweredWithNothing) {
    const byte_list both = byte_list{CMD_IDENTIFY} + checksum_request(0x0000, 1);
    simulated_bootloader closed{fault_settings{}, memory_map{&DEFAULT_PART}};
    const answers stray = feed(closed, both);
    EXPECT_TRUE(stray.replies.empty());
    EXPECT_EQ(stray.events, (std::vector<std::string>{"stray E1", "stray E5", "stray 00",
                                                      "stray 00", "stray 01"}));
    simulated_bootloader whole{fault_settings{}};
    const answers ignored = feed(whole, SYNC + both);
    EXPECT_EQ(ignored.bytes(), byte_list{REPLY_SYNC});
    EXPECT_EQ(whole.tally().bytes_ignored, both.size());
}

}  // namespace
