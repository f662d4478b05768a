// --verify and --read from the host's side when the bootloader is asked its identity first,
// against a model of our firmware on the machine double: the verify by checksums that passes or
// names the first differing word, today's read-back where the identity lacks the checksum or
// does not come, a file that does not fit refused before any frame, and a read of the chip as
// far as the identity says.
#include <gtest/gtest.h>
#include <stdio.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/verified_download.h"
#include "protocol/chip_reading.h"
#include "protocol/codes.h"
#include "tests/support/bytes.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/checksum_peer.h"
#include "tests/support/com1_start.h"
#include "tests/support/peer_image.h"

using machine_double::machine;

namespace {

using ranges = std::vector<std::pair<uint16_t, uint16_t>>;
using read_ranges = std::vector<std::pair<uint16_t, uint8_t>>;

class IdentityFirstTest : public testing::Test {
  protected:
    void SetUp() override {
        start_on_com1();
        peer.attach();
    }

    // What went on the line before the first frame's CMD_WRITE.
    static bytes before_first_frame() {
        const bytes& sent = machine().sent;
        bytes before;
        for (uint8_t b : sent) {
            if (b == 0xE3)
                break;
            before.push_back(b);
        }
        return before;
    }

    checksum_peer peer;
};

// 600 program words from 0x0000 (runs of 256, 256 and 88 words) and 8 EEPROM bytes.
void add_verify_image() {
    add_words(0x0000, 600);
    add_words(0x2100, 8);
}

// 38 blocks of the program and one of the EEPROM.
const std::string WRITTEN = "Writing: " + std::string(39, '.') + " - OK\n";

// --- The verify of a whole download ---

struct verify_case {
    const char* name;
    bool has_identity;
    bool has_checksum;
    int damaged_identities;
    bytes before_frames;  // the identity request and any call after it
    ranges checksums;
    read_ranges reads;  // the first ones, in order
    size_t read_count;
    std::string verify_line;
};

void PrintTo(const verify_case& c, std::ostream* os) {
    *os << c.name;
}

class VerifyCaseTest : public IdentityFirstTest, public testing::WithParamInterface<verify_case> {};

// The whole image goes in every case; the verify passes, by checksums where the identity lists
// them, by today's reads otherwise, and nothing is said on standard error.
TEST_P(VerifyCaseTest, SendsTheWholeImageAndVerifiesIt) {
    const verify_case& c = GetParam();
    peer.has_identity = c.has_identity;
    peer.has_checksum = c.has_checksum;
    peer.damaged_identities = c.damaged_identities;
    add_verify_image();
    const captured_output out = capture([] { write_and_verify(); });
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(out.out, WRITTEN + c.verify_line);
    EXPECT_EQ(before_first_frame(), c.before_frames);
    EXPECT_EQ(peer.frames.size(), 39u);
    EXPECT_EQ(peer.checksums, c.checksums);
    ASSERT_EQ(peer.reads.size(), c.read_count);
    EXPECT_EQ(read_ranges(peer.reads.begin(), peer.reads.begin() + c.reads.size()), c.reads);
    EXPECT_EQ(peer.runs, 0);  // the start command is the caller's
}

const ranges ALL_RUNS = {{0x0000, 256}, {0x0100, 256}, {0x0200, 88}, {0x2100, 8}};
// The first request of a read-back, then the program in runs of 32 words.
const read_ranges READ_BACK_START = {{0x0000, 1}, {0x0000, 32}, {0x0020, 32}};
const std::string READ_BACK_LINE =
    "Verifying: " + std::string(20, '.') + " - OK, 608 words verified\n";

INSTANTIATE_TEST_SUITE_P(Bootloaders, VerifyCaseTest,
                         testing::Values(verify_case{"ByChecksums",
                                                     true,
                                                     true,
                                                     0,
                                                     {0xE1},
                                                     ALL_RUNS,
                                                     {},
                                                     0,
                                                     "Verifying: .... - OK, 608 words verified\n"},
                                         verify_case{"IdentityWithoutChecksumReadsBack",
                                                     true,
                                                     false,
                                                     0,
                                                     {0xE1},
                                                     {},
                                                     READ_BACK_START,
                                                     21,
                                                     READ_BACK_LINE},
                                         verify_case{"SilentIdentityReadsBack",
                                                     false,
                                                     true,
                                                     0,
                                                     {0xE1, 0xEA},
                                                     {},
                                                     READ_BACK_START,
                                                     21,
                                                     READ_BACK_LINE},
                                         verify_case{"DamagedIdentityReadsBack",
                                                     true,
                                                     true,
                                                     99,
                                                     {0xE1, 0xE1, 0xE1, 0xE1, 0xEA},
                                                     {},
                                                     READ_BACK_START,
                                                     21,
                                                     READ_BACK_LINE}),
                         case_name());

// Words that differ in the middle of the second run and in the third: only those runs are read
// back, and the verdict counts every difference and names the first, with both words.
TEST_F(IdentityFirstTest, AVerifyByChecksumsNamesTheFirstWordThatDiffers) {
    add_verify_image();
    load_image_into(peer);
    peer.memory[0x0180] = 0x0000;
    peer.memory[0x01A0] = 0x1234;
    peer.memory[0x0210] = 0x0000;
    peer.writes_lost = true;  // the chip keeps what it held
    int status = -1;
    const captured_output out = capture([] { write_and_verify(); }, &status);
    EXPECT_EQ(status, 1);
    char line[200];
    snprintf(line, sizeof line,
             "Verifying: %s - 3 words of 608 differ; the first at 0x0180: expected 0x%04X, the "
             "chip holds 0x0000\n",
             std::string(4 + 8 + 3, '.').c_str(), (0x0180 * 131) & 0x3FFF);
    EXPECT_EQ(out.out, WRITTEN + line);
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(peer.checksums, ALL_RUNS);
    // The second run in 8 requests, the third in 3; nothing of the runs that agree.
    ASSERT_EQ(peer.reads.size(), 11u);
    EXPECT_EQ(peer.reads.front(), (std::pair<uint16_t, uint8_t>{0x0100, 32}));
    EXPECT_EQ(peer.reads.back(), (std::pair<uint16_t, uint8_t>{0x0240, 24}));
    EXPECT_EQ(peer.runs, 0);
}

// With the identity, a file that reaches into the bootloader's region is refused as with
// --skip-unchanged: nothing goes after the identity request.
TEST_F(IdentityFirstTest, AVerifiedFileThatDoesNotFitIsRefusedBeforeAnyFrame) {
    add_words(0x0000, 16);
    add_words(0x1E40, 4);
    int status = -1;
    const captured_output out = capture([] { write_and_verify(); }, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.err, "0x1E40 is in the bootloader's region, which starts at 0x1E00\n");
    EXPECT_EQ(out.out, "");
    EXPECT_EQ(machine().sent, bytes{0xE1});
}

// --- The read of the chip ---

std::vector<std::pair<uint16_t, uint16_t>> sunk;

void sink(uint16_t address, uint8_t high, uint8_t low) {
    sunk.push_back({address, static_cast<uint16_t>(high << 8 | low)});
}

struct read_case {
    const char* name;
    uint16_t program_words, region_first, eeprom_bytes;
    uint8_t commands;
    read_ranges first_reads;                    // the first requests
    std::pair<uint16_t, uint8_t> program_last;  // the last request of program memory
    std::pair<uint16_t, uint8_t> eeprom_last;
    size_t requests;
};

void PrintTo(const read_case& c, std::ostream* os) {
    *os << c.name;
}

class ReadCaseTest : public IdentityFirstTest, public testing::WithParamInterface<read_case> {};

// The identity says how far each memory goes: no request past it, none refused, and no first
// request of the run where the identity lists the read command.
TEST_P(ReadCaseTest, ReadsAsFarAsTheIdentitySays) {
    const read_case& c = GetParam();
    peer.program_words = c.program_words;
    peer.region_first = c.region_first;
    peer.eeprom_bytes = c.eeprom_bytes;
    peer.memory = {{0x0000, 0x2805},
                   {static_cast<uint16_t>(c.region_first - 1), 0x0008},
                   {0x2100, 0x0000},
                   {static_cast<uint16_t>(0x2100 + c.eeprom_bytes - 3), 0x0042}};
    const bootloader_identity identity = {1, c.program_words, c.region_first, c.eeprom_bytes,
                                          2, c.commands};
    sunk.clear();
    chip_contents contents;
    int result = 0;
    const captured_output out = capture([&] { result = read_chip(sink, &contents, &identity); });
    EXPECT_EQ(result, 1) << out.out;
    EXPECT_EQ(contents.program_words, c.region_first);
    EXPECT_EQ(contents.eeprom_bytes, c.eeprom_bytes);
    EXPECT_EQ(contents.program_kept, 2);
    EXPECT_EQ(contents.eeprom_kept, 2);
    ASSERT_EQ(peer.reads.size(), c.requests);
    EXPECT_EQ(read_ranges(peer.reads.begin(), peer.reads.begin() + c.first_reads.size()),
              c.first_reads);
    EXPECT_EQ(peer.reads.back(), c.eeprom_last);
    const size_t eeprom_requests = c.eeprom_bytes / 32;
    EXPECT_EQ(peer.reads[peer.reads.size() - eeprom_requests - 1], c.program_last);
    // Every request is answered with words: none lies where the bootloader refuses.
    for (const auto& [first, count] : peer.reads) {
        const uint32_t last = first + count - 1u;
        EXPECT_TRUE(last < c.region_first || (first >= 0x2100 && last < 0x2100u + c.eeprom_bytes))
            << std::hex << first << " " << static_cast<int>(count);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Identities, ReadCaseTest,
    testing::Values(
        // 240 requests below the region and 8 of the EEPROM.
        read_case{
            "Part8k", 0x2000, 0x1E00, 0x100, 3, {{0x0000, 32}}, {0x1DE0, 32}, {0x21E0, 32}, 248},
        // A 4K part reads its own 4K: 112 requests below its region, 4 of its EEPROM.
        read_case{
            "Part4k", 0x1000, 0x0E00, 0x80, 3, {{0x0000, 32}}, {0x0DE0, 32}, {0x2160, 32}, 116},
        // A region that starts inside a request: the last one asks only for the words below it.
        read_case{"RegionInsideARequest",
                  0x2000,
                  0x1DF0,
                  0x100,
                  3,
                  {{0x0000, 32}},
                  {0x1DE0, 16},
                  {0x21E0, 32},
                  248},
        // An identity without the read command: the first request of the run tells whether the
        // bootloader reads all the same.
        read_case{"NoReadCommandListed",
                  0x1000,
                  0x0E00,
                  0x80,
                  2,
                  {{0x0000, 1}, {0x0000, 32}},
                  {0x0DE0, 32},
                  {0x2160, 32},
                  117}),
    case_name());

}  // namespace
