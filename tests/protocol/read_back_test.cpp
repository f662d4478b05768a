// The read command from the host's side, against a scripted bootloader that holds a memory: the
// request and the check, the retries on damaged or missing replies, the verify phase's verdicts
// and the whole-chip read that --read saves.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/progress.h"
#include "image/word_image.h"
#include "protocol/chip_reading.h"
#include "protocol/read_request.h"
#include "protocol/verify.h"
#include "tests/support/bytes.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/com1_start.h"
#include "tests/support/machine_double.h"

using machine_double::machine;

namespace {

// A bootloader that knows the read command, with a memory of its own and ways to misbehave.
struct read_peer {
    std::map<uint16_t, uint16_t> memory;  // absent: erased
    uint16_t readable_end = 0x1D00;       // program memory below this is readable
    uint16_t eeprom_end = 0x2200;
    std::vector<bytes> requests;  // each request as it came, E9 and its three bytes
    int damaged_replies = 0;      // the next this many replies have one data bit flipped
    size_t intact_first = 0;      // ... after this many requests have been answered intact
    int silent_replies = 0;       // the next this many requests draw nothing
    bool knows_command = true;
    // The address the bootloader takes in place of the one sent, for the next reply: a request
    // damaged on its way.
    int misheard_address = -1;

    void attach() {
        machine().on_send = [this](uint8_t b) { take(b); };
    }

    uint16_t held(uint16_t address) const {
        auto it = memory.find(address);
        if (it != memory.end())
            return it->second;
        return address >= 0x2100 ? 0x00FF : 0x3FFF;
    }

  private:
    bytes request_;

    void take(uint8_t b) {
        if (request_.empty() && b != CMD_READ)
            return;  // syncs, frames and the start command are not this peer's concern
        request_.push_back(b);
        if (request_.size() < 4)
            return;
        requests.push_back(request_);
        bytes request = request_;
        request_.clear();
        if (!knows_command)
            return;
        if (silent_replies > 0) {
            silent_replies--;
            return;
        }
        uint16_t address = static_cast<uint16_t>(request[1] << 8 | request[2]);
        if (misheard_address >= 0) {
            address = static_cast<uint16_t>(misheard_address);
            request[1] = static_cast<uint8_t>(address >> 8);
            request[2] = static_cast<uint8_t>(address);
            misheard_address = -1;
        }
        reply(address, request[3], request);
    }

    void reply(uint16_t address, uint8_t count, const bytes& request) {
        const uint16_t last = static_cast<uint16_t>(address + count - 1);
        uint8_t kind = REPLY_WORDS;
        if (count == 0 || count > READ_MAX_WORDS) {
            kind = 0xF1;
        } else if (address >= 0x2000 && last <= 0x2007) {
            kind = REPLY_UNREADABLE;
        } else if (!(last < readable_end || (address >= 0x2100 && last < eeprom_end))) {
            kind = REFUSE_READ_ADDRESS;
        }
        bytes out = {kind};
        if (kind == REPLY_WORDS) {
            for (uint16_t a = address; a <= last; a++) {
                out.push_back(static_cast<uint8_t>(held(a) >> 8));
                out.push_back(static_cast<uint8_t>(held(a)));
            }
        }
        uint8_t s1 = 0, s2 = 0;
        bytes checked = {request[1], request[2], request[3]};
        checked.insert(checked.end(), out.begin(), out.end());
        for (uint8_t b : checked) {
            s1 = static_cast<uint8_t>(s1 + b);
            s2 = static_cast<uint8_t>(s2 + s1);
        }
        if (damaged_replies > 0 && kind == REPLY_WORDS && requests.size() > intact_first) {
            damaged_replies--;
            out[1] ^= 0x04;
        }
        out.push_back(s1);
        out.push_back(s2);
        for (uint8_t b : out)
            machine_double::receive_at(machine().tick + 1, b);
    }
};

class ReadBackTest : public testing::Test {
  protected:
    void SetUp() override {
        start_on_com1();
        peer.attach();
    }

    void add_word(uint16_t address, uint16_t value) {
        word_image[word_count++] = {address, static_cast<uint8_t>(value >> 8),
                                    static_cast<uint8_t>(value)};
    }

    read_peer peer;
};

const bytes kProbe = {CMD_READ, 0x00, 0x00, 0x01};

// --- One read ---

TEST_F(ReadBackTest, ReadTakesTheWordsOfAnIntactReply) {
    peer.memory = {{0x0123, 0x2810}, {0x0124, 0x0000}};
    uint8_t data[6];
    EXPECT_EQ(read_words(0x0123, 3, data), READ_TAKEN);
    EXPECT_EQ(bytes(data, data + 6), (bytes{0x28, 0x10, 0x00, 0x00, 0x3F, 0xFF}));
    EXPECT_EQ(machine().sent, (bytes{CMD_READ, 0x01, 0x23, 0x03}));
}

struct damage_case {
    const char* name;
    int damaged, silent, misheard;
    read_outcome outcome;
    size_t requests;
};

void PrintTo(const damage_case& c, std::ostream* os) {
    *os << c.name;
}

class ReadDamageTest : public ReadBackTest, public testing::WithParamInterface<damage_case> {};

// A damaged or missing reply is asked again, READ_TRIES times in all; nothing of a damaged one
// is ever taken.
TEST_P(ReadDamageTest, IsAskedAgainAndNeverTaken) {
    const damage_case& c = GetParam();
    peer.memory = {{0x0040, 0x1234}};
    peer.damaged_replies = c.damaged;
    peer.silent_replies = c.silent;
    peer.misheard_address = c.misheard;
    uint8_t data[2] = {0xAA, 0xAA};
    EXPECT_EQ(read_words(0x0040, 1, data), c.outcome);
    EXPECT_EQ(peer.requests.size(), c.requests);
    for (const bytes& r : peer.requests)
        EXPECT_EQ(r, (bytes{CMD_READ, 0x00, 0x40, 0x01}));
    if (c.outcome == READ_TAKEN) {
        EXPECT_EQ(bytes(data, data + 2), (bytes{0x12, 0x34}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReadDamageTest,
    testing::Values(damage_case{"OneDamagedReply", 1, 0, -1, READ_TAKEN, 2},
                    damage_case{"ThreeDamagedReplies", 3, 0, -1, READ_TAKEN, 4},
                    damage_case{"EveryReplyDamaged", 99, 0, -1, READ_DAMAGED, READ_TRIES},
                    damage_case{"OneSilence", 0, 1, -1, READ_TAKEN, 2},
                    damage_case{"EveryRequestUnanswered", 0, 99, -1, READ_SILENT, READ_TRIES},
                    // The bootloader read 0x0041 in place of 0x0040: its check says so.
                    damage_case{"AddressDamagedOnItsWay", 0, 0, 0x0041, READ_TAKEN, 2}),
    case_name());

TEST_F(ReadBackTest, AnIntactRefusalIsTakenAsSuch) {
    uint8_t data[64];
    EXPECT_EQ(read_words(0x1D00, 32, data), READ_REFUSED);
    EXPECT_EQ(read_refusal, REFUSE_READ_ADDRESS);
    EXPECT_EQ(read_words(0x2007, 1, data), READ_UNREADABLE);
    EXPECT_EQ(peer.requests.size(), 2u);
}

// --- The verify phase ---

// Runs of consecutive words go in requests of up to 32 words, whatever blocks they were written
// in; the ID and configuration words are not read.
TEST_F(ReadBackTest, VerifyReadsRunsOfUpTo32WordsButNotTheIdAndConfigurationWords) {
    for (uint16_t a = 0x0000; a < 0x0028; a++)
        add_word(a, static_cast<uint16_t>(0x3000 + a));
    add_word(0x2000, 0x0001);
    add_word(0x2007, 0x3F72);
    add_word(0x2100, 0x0042);
    for (uint16_t row = 0; row < word_count; row++)
        peer.memory[word_image[row].word_address] =
            static_cast<uint16_t>(word_image[row].high << 8 | word_image[row].low);
    peer.memory.erase(0x2007);  // the chip would not have it: it is never compared
    captured_output out = capture([] { verify_image(); });
    EXPECT_EQ(out.out, "Verifying: ... - OK, 41 words verified\n");
    const std::vector<bytes> expected = {kProbe,
                                         {CMD_READ, 0x00, 0x00, 0x20},
                                         {CMD_READ, 0x00, 0x20, 0x08},
                                         {CMD_READ, 0x21, 0x00, 0x01}};
    EXPECT_EQ(peer.requests, expected);
}

TEST_F(ReadBackTest, VerifyCountsEveryDifferenceAndNamesTheFirst) {
    for (uint16_t a = 0x0100; a < 0x0120; a++)
        add_word(a, 0x2800);
    add_word(0x2101, 0x0012);
    for (uint16_t a = 0x0100; a < 0x0120; a++)
        peer.memory[a] = 0x2800;
    peer.memory[0x0105] = 0x3FFF;
    peer.memory[0x011F] = 0x0000;
    peer.memory[0x2101] = 0x0013;
    int status = -1;
    captured_output out = capture([] { verify_image(); }, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.out,
              "Verifying: .. - 3 words of 33 differ; the first at 0x0105: expected 0x2800, the "
              "chip holds 0x3FFF\n");
    EXPECT_EQ(peer.requests.size(), 3u);  // every word read before the verdict
}

// A word that the file sends twice is compared with its later value, which the chip holds; an
// EEPROM word by its low byte, a program word by its 14 bits.
TEST_F(ReadBackTest, VerifyComparesWhatTheChipKeeps) {
    add_word(0x0010, 0x1111);
    add_word(0x0011, 0xFF22);  // bits 15 and 14 are no part of a program word
    add_word(0x2100, 0x3F44);  // the EEPROM keeps the low byte
    add_word(0x0010, 0x2222);
    peer.memory = {{0x0010, 0x2222}, {0x0011, 0x3F22}, {0x2100, 0x0044}};
    captured_output out = capture([] { verify_image(); });
    EXPECT_EQ(out.out, "Verifying: ... - OK, 3 words verified\n");
}

struct failure_case {
    const char* name;
    int damaged, silent;
    bool knows_command;
    std::string line;
};

void PrintTo(const failure_case& c, std::ostream* os) {
    *os << c.name;
}

class VerifyFailureTest : public ReadBackTest, public testing::WithParamInterface<failure_case> {};

TEST_P(VerifyFailureTest, EndsWithItsOwnMessage) {
    const failure_case& c = GetParam();
    add_word(0x0020, 0x1234);
    peer.memory[0x0020] = 0x1234;
    peer.knows_command = c.knows_command;
    int status = -1;
    captured_output out = capture(
        [&] {
            open_reading();  // the probe passes or ends the run
            peer.damaged_replies = c.damaged;
            peer.silent_replies = c.silent;
            uint8_t data[2];
            read_outcome outcome = read_words(0x0020, 1, data);
            report_read_failure(outcome, 0x0020);
        },
        &status);
    EXPECT_EQ(out.out, c.line);
    EXPECT_EQ(status, c.knows_command ? -1 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, VerifyFailureTest,
    testing::Values(failure_case{"NoReadCommand", 0, 0, false,
                                 " - this bootloader cannot read back\n"},
                    failure_case{"DamagedEveryTime", 99, 0, true,
                                 " - no intact reply to the read of 0x0020 in 4 tries\n"},
                    failure_case{"SilentEveryTime", 0, 99, true,
                                 " - no reply to the read of 0x0020 in 4 tries\n"}),
    case_name());

TEST_F(ReadBackTest, ABootloaderWithoutTheCommandIsToldApartWithinSeconds) {
    peer.knows_command = false;
    int status = -1;
    const uint32_t start = machine().tick;
    captured_output out = capture([] { open_reading(); }, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.err.find("--verify and --read need"), std::string::npos);
    EXPECT_EQ(peer.requests, std::vector<bytes>(READ_TRIES, kProbe));
    EXPECT_LE(machine().tick - start, READ_TRIES * (READ_REPLY_TICKS + 1u));
}

// --- The whole chip ---

std::vector<std::pair<uint16_t, uint16_t>> sunk;

void sink(uint16_t address, uint8_t high, uint8_t low) {
    sunk.push_back({address, static_cast<uint16_t>(high << 8 | low)});
}

TEST_F(ReadBackTest, ReadChipGoesUpToTheRefusalsAndKeepsWhatIsNotErased) {
    sunk.clear();
    peer.readable_end = 0x0D00;  // a 4K part's program memory below its bootloader
    peer.eeprom_end = 0x2180;
    peer.memory = {{0x0000, 0x2805}, {0x0CFF, 0x0008}, {0x2100, 0x0000}, {0x217F, 0x00FF}};
    chip_contents contents;
    int result = 0;
    captured_output out = capture([&] { result = read_chip(sink, &contents, nullptr); });
    EXPECT_EQ(result, 1);
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {0x0000, 0x2805}, {0x0CFF, 0x0008}, {0x2100, 0x0000}};
    EXPECT_EQ(sunk, expected);
    EXPECT_EQ(contents.program_words, 0x0D00);
    EXPECT_EQ(contents.eeprom_bytes, 0x80);
    EXPECT_EQ(contents.program_kept, 2);
    EXPECT_EQ(contents.eeprom_kept, 1);
    // The probe, 104 program reads and the refused one, 4 EEPROM reads and the refused one.
    EXPECT_EQ(peer.requests.size(), 1u + 104 + 1 + 4 + 1);
    EXPECT_EQ(out.out, "Reading: " + std::string(104 + 1 + 4 + 1, '.') + " - OK\n");
}

TEST_F(ReadBackTest, ADamagedReplyNeverEndsTheMemoryEarly) {
    sunk.clear();
    chip_contents contents;
    int result = 1;
    peer.damaged_replies = 99;
    peer.intact_first = 1;  // the probe passes
    captured_output out = capture([&] { result = read_chip(sink, &contents, nullptr); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(sunk.empty());
    EXPECT_NE(out.out.find("no intact reply to the read of 0x0000"), std::string::npos);
}

// --- With --progress ---

// The read-back phases' bar, in the write phase's form, over the same peer: each reply comes a
// tick after its request, the first read's probe's included, so that the rate grows from 291 to
// 436 words a second over the verify's 3 reads of 96 words in 4 ticks. The verify names its
// verdict after the closing figures; the read of a 4K part's memories counts against all that the
// largest chip holds (8448 words), gets 3456 of them in 108 reads and ends with " - OK".
struct bar_case {
    const char* name;
    bool verify;
    progress_style style;
    bool differs;  // the chip holds another word at 0x0041
    std::string out;
};

void PrintTo(const bar_case& c, std::ostream* os) {
    *os << c.name;
}

class ReadBackBarTest : public ReadBackTest, public testing::WithParamInterface<bar_case> {};

TEST_P(ReadBackBarTest, ShowsTheWordsDoneAndTheClosingFigures) {
    const bar_case& c = GetParam();
    set_progress_style(c.style);
    sunk.clear();
    int status = -1;
    captured_output out;
    if (c.verify) {
        for (uint16_t a = 0x0000; a < 0x0060; a++) {
            add_word(a, 0x2000);
            peer.memory[a] = 0x2000;
        }
        if (c.differs)
            peer.memory[0x0041] = 0x3FFF;
        out = capture([] { verify_image(); }, &status);
    } else {
        peer.readable_end = 0x0D00;
        peer.eeprom_end = 0x2180;
        chip_contents contents;
        out = capture([&] { (void)read_chip(sink, &contents, nullptr); }, &status);
    }
    EXPECT_EQ(out.out, c.out);
    EXPECT_EQ(status, c.differs ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ReadBackBarTest,
    testing::Values(
        bar_case{"VerifyInLines", true, PROGRESS_LINES, false,
                 "Verifying:  33%  32/96 words  291 words/s  0:01 left\n"
                 "Verifying:  66%  64/96 words  388 words/s  0:01 left\n"
                 "Verifying: 100%  96/96 words  436 words/s  0:00 left\n"
                 "Verifying: 96 words in 3 reads, 0.2 s - OK, 96 words verified\n"},
        bar_case{"VerifyRedrawn", true, PROGRESS_REDRAWN, false,
                 "\rVerifying: [--------------------]   0%  0/96 words"
                 "\rVerifying: [######--------------]  33%  32/96 words  291 words/s  0:01 left"
                 "\rVerifying: [#############-------]  66%  64/96 words  388 words/s  0:01 left"
                 "\rVerifying: [####################] 100%  96/96 words  436 words/s  0:00 left"
                 "\nVerifying: 96 words in 3 reads, 0.2 s - OK, 96 words verified\n"},
        bar_case{"VerifyThatDiffers", true, PROGRESS_LINES, true,
                 "Verifying:  33%  32/96 words  291 words/s  0:01 left\n"
                 "Verifying:  66%  64/96 words  388 words/s  0:01 left\n"
                 "Verifying: 100%  96/96 words  436 words/s  0:00 left\n"
                 "Verifying: 96 words in 3 reads, 0.2 s - 1 word of 96 differs; the first at "
                 "0x0041: expected 0x2000, the chip holds 0x3FFF\n"},
        bar_case{"ReadInLines", false, PROGRESS_LINES, false,
                 "Reading:  10%  864/8448 words  561 words/s  0:14 left\n"
                 "Reading:  20%  1696/8448 words  571 words/s  0:12 left\n"
                 "Reading:  30%  2560/8448 words  575 words/s  0:11 left\n"
                 "Reading:  40%  3392/8448 words  571 words/s  0:09 left\n"
                 "Reading: 3456 words in 108 reads, 6.0 s - OK\n"}),
    case_name());

}  // namespace
