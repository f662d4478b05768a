// --skip-unchanged from the host's side, against a model of our firmware on the machine double:
// the identity and checksum requests byte for byte with their retries, the image cut into runs,
// the fit of an image to the part, the plan of which frames go, and the verify by checksums.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/changed_download.h"
#include "driver/settings.h"
#include "image/word_image.h"
#include "protocol/checksum_request.h"
#include "protocol/checksum_verify.h"
#include "protocol/identity_request.h"
#include "protocol/image_fit.h"
#include "protocol/image_runs.h"
#include "protocol/phases.h"
#include "protocol/repeated_words.h"
#include "protocol/send_plan.h"
#include "tests/support/bytes.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/checksum_peer.h"
#include "tests/support/com1_start.h"
#include "tests/support/peer_image.h"

using machine_double::machine;

namespace {

using ranges = std::vector<std::pair<uint16_t, uint16_t>>;

class SkipTest : public testing::Test {
  protected:
    void SetUp() override {
        start_on_com1();
        peer.attach();
    }

    checksum_peer peer;
};

// --- The identity ---

struct identity_case {
    const char* name;
    bool has_identity;
    int damaged;
    uint16_t region_first;  // the peer's figure: above program memory is no part's
    identity_outcome outcome;
    int requests;  // E1 bytes sent
};

void PrintTo(const identity_case& c, std::ostream* os) {
    *os << c.name;
}

class IdentityTest : public SkipTest, public testing::WithParamInterface<identity_case> {};

TEST_P(IdentityTest, IsTakenOnlyIntactAndAskedAgainWhenDamaged) {
    const identity_case& c = GetParam();
    peer.has_identity = c.has_identity;
    peer.damaged_identities = c.damaged;
    peer.region_first = c.region_first;
    bootloader_identity identity = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ask_identity(&identity), c.outcome);
    EXPECT_EQ(machine().sent, bytes(static_cast<size_t>(c.requests), 0xE1));
    if (c.outcome == IDENTITY_TAKEN) {
        EXPECT_EQ(identity.version, 1);
        EXPECT_EQ(identity.program_words, 0x2000);
        EXPECT_EQ(identity.region_first, 0x1E00);
        EXPECT_EQ(identity.eeprom_bytes, 0x100);
        EXPECT_EQ(identity.marker_bytes, 2);
        EXPECT_EQ(identity.commands, IDENTITY_HAS_READ | IDENTITY_HAS_CHECKSUM);
    } else {
        EXPECT_EQ(identity.program_words, 0);  // nothing of a damaged reply is taken
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, IdentityTest,
    testing::Values(identity_case{"Intact", true, 0, 0x1E00, IDENTITY_TAKEN, 1},
                    identity_case{"OneDamaged", true, 1, 0x1E00, IDENTITY_TAKEN, 2},
                    identity_case{"EveryOneDamaged", true, 99, 0x1E00, IDENTITY_DAMAGED, 4},
                    identity_case{"RegionPastMemory", true, 0, 0x2100, IDENTITY_DAMAGED, 4},
                    identity_case{"SilentAtOnce", false, 0, 0x1E00, IDENTITY_SILENT, 1}),
    case_name());

// --- The checksum ---

TEST_F(SkipTest, ChecksumSendsAddressAndOneCountByteAndChecksTheReplyAgainstTheWords) {
    peer.memory = {{0x0120, 0x2810}, {0x0121, 0x0001}};
    // 0x2810, 0x0001, then 254 erased words: 256, sent as the count byte 0.
    std::vector<uint16_t> words = {0x2810, 0x0001};
    words.resize(256, 0x3FFF);
    int holds = 0;
    ASSERT_EQ(checksum_words(0x0120, 256, words.data(), &holds), READ_TAKEN);
    EXPECT_EQ(machine().sent, (bytes{0xE5, 0x01, 0x20, 0x00}));
    EXPECT_EQ(holds, 1);
    // B: 0x2810, then 0x2811, then 0x2811 + k * 0x3FFF for k = 1..254, summed.
    uint32_t b = 0x2810 + 0x2811;
    for (uint32_t k = 1; k <= 254; k++)
        b += 0x2811 + k * 0x3FFF;
    EXPECT_EQ(checksum_b_of_words(words.data(), 256), static_cast<uint16_t>(b));
}

// Every way the chip's words can differ from the expected ones is told, by B or by the check
// bytes that run over the words: one word changed, two swapped, two changed against each other
// (each kind that a byte sum over the words alone would miss), the words shifted.
TEST_F(SkipTest, AChecksumTellsChangedSwappedAndShiftedWords) {
    peer.memory = {{0x0040, 0x0001}, {0x0041, 0x0002}, {0x0042, 0x0003}};
    const struct {
        const char* name;
        std::vector<uint16_t> expected;
        int holds;
    } cases[] = {
        {"the same words", {0x0001, 0x0002, 0x0003}, 1},
        {"one word changed", {0x0001, 0x0002, 0x0004}, 0},
        {"two words swapped", {0x0002, 0x0001, 0x0003}, 0},
        {"two words changed, the sum kept", {0x0000, 0x0003, 0x0003}, 0},
        {"the words shifted", {0x3FFF, 0x0001, 0x0002}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int holds = -1;
        ASSERT_EQ(checksum_words(0x0040, 3, c.expected.data(), &holds), READ_TAKEN);
        EXPECT_EQ(holds, c.holds);
    }
}

// The trades that check bytes over the words alone cannot see, as they weigh bytes modulo 256:
// neighbours whose low bytes differ by 0x80, and words exactly 128 apart. B sees both.
TEST_F(SkipTest, AChecksumTellsTradesThatTheCheckBytesAloneMiss) {
    const struct {
        const char* name;
        uint16_t distance;
        uint16_t one, other;
    } cases[] = {
        {"neighbours 0x3000 and 0x3080", 1, 0x3000, 0x3080},
        {"words 128 apart", 128, 0x0001, 0x0002},
        {"words 64 apart with byte sums 2 apart", 64, 0x0100, 0x0102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> held(256, 0x3FFF);
        held[10] = c.one;
        held[10 + c.distance] = c.other;
        peer.memory.clear();
        for (uint16_t i = 0; i < 256; i++)
            peer.memory[static_cast<uint16_t>(0x0100 + i)] = held[i];
        std::vector<uint16_t> traded = held;
        std::swap(traded[10], traded[10 + c.distance]);
        int holds = -1;
        ASSERT_EQ(checksum_words(0x0100, 256, held.data(), &holds), READ_TAKEN);
        EXPECT_EQ(holds, 1);
        ASSERT_EQ(checksum_words(0x0100, 256, traded.data(), &holds), READ_TAKEN);
        EXPECT_EQ(holds, 0);
    }
}

TEST_F(SkipTest, ADamagedChecksumIsTakenAsADifferenceAndARefusalAsSuch) {
    const uint16_t erased = 0x3FFF;
    peer.damaged_checksums = 1;
    int holds = 1;
    ASSERT_EQ(checksum_words(0x0000, 1, &erased, &holds), READ_TAKEN);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(peer.checksums.size(), 1u);  // a difference is not asked again
    ASSERT_EQ(checksum_words(0x0000, 1, &erased, &holds), READ_TAKEN);
    EXPECT_EQ(holds, 1);
    const uint16_t none[4] = {0, 0, 0, 0};
    EXPECT_EQ(checksum_words(0x1E00, 1, none, &holds), READ_REFUSED);
    EXPECT_EQ(read_refusal, 0xF3);
    EXPECT_EQ(checksum_words(0x2000, 4, none, &holds), READ_REFUSED);
    EXPECT_EQ(read_refusal, 0xE6);
}

// --- The runs ---

struct run_case {
    const char* name;
    std::vector<std::pair<uint16_t, uint16_t>> layout;  // first address, words, in file order
    ranges runs;                                        // first address, words
};

void PrintTo(const run_case& c, std::ostream* os) {
    *os << c.name;
}

class FormRunTest : public testing::TestWithParam<run_case> {};

TEST_P(FormRunTest, CutsContiguousRangesEvery256Words) {
    start_on_com1();
    for (const auto& part : GetParam().layout)
        add_words(part.first, part.second);
    ranges got;
    image_run run;
    for (uint16_t row = 0; row < word_count;) {
        row = form_run(row, &run);
        got.push_back({run.first_address, run.words});
        EXPECT_EQ(run.end_row - run.first_row, run.words);
    }
    EXPECT_EQ(got, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FormRunTest,
    testing::Values(
        run_case{"OneWord", {{0x0000, 1}}, {{0x0000, 1}}},
        run_case{"ExactlyOneRun", {{0x0000, 256}}, {{0x0000, 256}}},
        run_case{"OneWordPastARun", {{0x0000, 257}}, {{0x0000, 256}, {0x0100, 1}}},
        run_case{"UnalignedStart", {{0x0005, 300}}, {{0x0005, 256}, {0x0105, 44}}},
        run_case{"GapEndsARun",
                 {{0x0000, 10}, {0x0020, 4}, {0x2100, 3}},
                 {{0x0000, 10}, {0x0020, 4}, {0x2100, 3}}},
        run_case{"StepBackEndsARun", {{0x0010, 4}, {0x0000, 4}}, {{0x0010, 4}, {0x0000, 4}}}),
    case_name());

// --- The fit ---

struct fit_case {
    const char* name;
    uint16_t program_words, region_first, eeprom_bytes;
    uint16_t address;
    misfit_kind kind;
    uint16_t limit;
};

void PrintTo(const fit_case& c, std::ostream* os) {
    *os << c.name;
}

class FitTest : public testing::TestWithParam<fit_case> {};

TEST_P(FitTest, NamesWhereAnAddressStandsAndTheLimit) {
    const fit_case& c = GetParam();
    const bootloader_identity identity = {1, c.program_words, c.region_first, c.eeprom_bytes, 2, 3};
    const image_misfit m = address_misfit(c.address, &identity);
    EXPECT_EQ(m.kind, c.kind);
    if (c.kind != FITS) {
        EXPECT_EQ(m.address, c.address);
        EXPECT_EQ(m.limit, c.limit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FitTest,
    testing::Values(fit_case{"LastProgramWord8k", 0x2000, 0x1E00, 0x100, 0x1DFF, FITS, 0},
                    fit_case{"RegionStart8k", 0x2000, 0x1E00, 0x100, 0x1E00, IN_REGION, 0x1E00},
                    fit_case{"InRegion8k", 0x2000, 0x1E00, 0x100, 0x1E40, IN_REGION, 0x1E00},
                    fit_case{"InRegion4k", 0x1000, 0x0E00, 0x80, 0x0FFF, IN_REGION, 0x0E00},
                    fit_case{"PastMemory4k", 0x1000, 0x0E00, 0x80, 0x1000, PAST_PROGRAM, 0x0FFF},
                    fit_case{"IdWord", 0x2000, 0x1E00, 0x100, 0x2003, FITS, 0},
                    fit_case{"BetweenIdAndConfig", 0x2000, 0x1E00, 0x100, 0x2004, NO_MEMORY, 0},
                    fit_case{"ConfigWord", 0x2000, 0x1E00, 0x100, 0x2007, FITS, 0},
                    fit_case{"PastConfigWord", 0x2000, 0x1E00, 0x100, 0x2008, NO_MEMORY, 0},
                    fit_case{"LastFreeEeprom8k", 0x2000, 0x1E00, 0x100, 0x21FD, FITS, 0},
                    fit_case{"Marker8k", 0x2000, 0x1E00, 0x100, 0x21FE, IN_MARKER, 0x21FE},
                    fit_case{"PastEeprom8k", 0x2000, 0x1E00, 0x100, 0x2200, PAST_EEPROM, 0x21FF},
                    fit_case{"PastEeprom4k", 0x1000, 0x0E00, 0x80, 0x2180, PAST_EEPROM, 0x217F},
                    fit_case{"Marker4k", 0x1000, 0x0E00, 0x80, 0x217F, IN_MARKER, 0x217E}),
    case_name());

// The first word of the file that does not fit, in file order, is the one named; nothing is sent.
TEST_F(SkipTest, AMisfitIsRefusedOnStandardErrorBeforeAnythingIsSent) {
    add_words(0x1E40, 4);
    add_words(0x0000, 0x1E40);
    const bootloader_identity identity = identity_of(peer);
    EXPECT_EQ(first_misfit(&identity).address, 0x1E40);
    int status = -1;
    const captured_output out = capture([&] { refuse_misfit(&identity); }, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.err, "0x1E40 is in the bootloader's region, which starts at 0x1E00\n");
    EXPECT_EQ(machine().sent, bytes{});
}

// --- The plan ---

struct plan_case {
    const char* name;
    std::vector<std::pair<uint16_t, uint16_t>> layout;  // the image: first address, words
    std::vector<uint16_t> changed;                      // addresses the chip holds otherwise
    ranges frames;                                      // the frames sent: first address, words
    std::string compare_line;
};

void PrintTo(const plan_case& c, std::ostream* os) {
    *os << c.name;
}

class PlanTest : public SkipTest, public testing::WithParamInterface<plan_case> {};

// The chip holds the image but for the changed words; only their runs' frames go, and after
// them the chip holds the image.
TEST_P(PlanTest, SendsOnlyTheRunsThatDiffer) {
    const plan_case& c = GetParam();
    for (const auto& part : c.layout)
        add_words(part.first, part.second);
    load_image_into(peer);
    for (uint16_t a : c.changed)
        peer.memory[a] = static_cast<uint16_t>(peer.held(a) ^ 0x0001);
    const bootloader_identity identity = identity_of(peer);
    const captured_output out = capture([&] {
        plan_image(&identity);
        write_planned_image();
    });
    EXPECT_EQ(out.out, c.compare_line);
    EXPECT_EQ(peer.frames, c.frames);
    for (uint16_t row = 0; row < word_count; row++) {
        const word_record& w = word_image[row];
        if (w.word_address < 0x2000) {
            EXPECT_EQ(peer.held(w.word_address), (w.high & 0x3F) << 8 | w.low) << row;
        }
    }
}

const std::string WRITE_OK = " - OK\n";

INSTANTIATE_TEST_SUITE_P(
    Images, PlanTest,
    testing::Values(
        // Nothing differs: the first block goes all the same, for the start command.
        plan_case{"UnchangedSendsTheFirstBlockAlone",
                  {{0x0000, 600}},
                  {},
                  {{0x0000, 16}},
                  "Comparing: ... - 0 of 3 runs to send\nWriting: ." + WRITE_OK},
        plan_case{"FirstWordOfTheImage",
                  {{0x0000, 600}},
                  {0x0000},
                  {{0x0000, 16},
                   {0x0010, 16},
                   {0x0020, 16},
                   {0x0030, 16},
                   {0x0040, 16},
                   {0x0050, 16},
                   {0x0060, 16},
                   {0x0070, 16},
                   {0x0080, 16},
                   {0x0090, 16},
                   {0x00A0, 16},
                   {0x00B0, 16},
                   {0x00C0, 16},
                   {0x00D0, 16},
                   {0x00E0, 16},
                   {0x00F0, 16}},
                  "Comparing: ... - 1 of 3 runs to send\nWriting: ................" + WRITE_OK},
        plan_case{
            "LastWordOfTheImage",
            {{0x0000, 600}},
            {0x0257},
            {{0x0200, 16}, {0x0210, 16}, {0x0220, 16}, {0x0230, 16}, {0x0240, 16}, {0x0250, 8}},
            "Comparing: ... - 1 of 3 runs to send\nWriting: ......" + WRITE_OK},
        plan_case{"LastWordOfARun",
                  {{0x0000, 300}, {0x2100, 4}},
                  {0x00FF},
                  {{0x0000, 16},
                   {0x0010, 16},
                   {0x0020, 16},
                   {0x0030, 16},
                   {0x0040, 16},
                   {0x0050, 16},
                   {0x0060, 16},
                   {0x0070, 16},
                   {0x0080, 16},
                   {0x0090, 16},
                   {0x00A0, 16},
                   {0x00B0, 16},
                   {0x00C0, 16},
                   {0x00D0, 16},
                   {0x00E0, 16},
                   {0x00F0, 16}},
                  "Comparing: ... - 1 of 3 runs to send\nWriting: ................" + WRITE_OK},
        plan_case{"EepromByte",
                  {{0x0000, 40}, {0x2100, 20}},
                  {0x2105},
                  {{0x2100, 16}, {0x2110, 4}},
                  "Comparing: .. - 1 of 2 runs to send\nWriting: .." + WRITE_OK},
        // The configuration word is never compared: it always goes, and stands for the frame
        // that the start command needs.
        plan_case{"ConfigurationWordAlwaysGoes",
                  {{0x0000, 20}, {0x2007, 1}},
                  {},
                  {{0x2007, 1}},
                  "Comparing: . - 1 of 2 runs to send\nWriting: ." + WRITE_OK},
        // 0x0004 is in the file twice: both its runs go, in file order, the later one last.
        plan_case{"RepeatedAddressAlwaysGoes",
                  {{0x0000, 8}, {0x0100, 4}, {0x0004, 1}},
                  {},
                  {{0x0000, 8}, {0x0004, 1}},
                  "Comparing: . - 2 of 3 runs to send\nWriting: .." + WRITE_OK}),
    case_name());

TEST_F(SkipTest, ARunWhoseChecksumStaysDamagedIsSent) {
    add_words(0x0000, 20);
    load_image_into(peer);
    peer.damaged_checksums = 99;
    const bootloader_identity identity = identity_of(peer);
    capture([&] {
        plan_image(&identity);
        write_planned_image();
    });
    EXPECT_EQ(peer.frames, (ranges{{0x0000, 16}, {0x0010, 4}}));
}

// --- The verify by checksums ---

TEST_F(SkipTest, VerifyReadsOnlyTheRunThatDiffersAndNamesItsFirstDifference) {
    add_words(0x0000, 600);
    load_image_into(peer);
    peer.memory[0x0123] = 0x0000;
    peer.memory[0x0124] = 0x0000;
    const bootloader_identity identity = identity_of(peer);
    int status = -1;
    const captured_output out = capture([&] { verify_by_checksums(&identity); }, &status);
    EXPECT_EQ(status, 1);
    const uint16_t expected = (0x0123 * 131) & 0x3FFF;
    char line[200];
    snprintf(line, sizeof line,
             "Verifying: ........... - 2 words of 600 differ; the first at 0x0123: expected "
             "0x%04X, the chip holds 0x0000\n",
             expected);
    EXPECT_EQ(out.out, line);
    // The three runs' checksums, then the run from 0x0100 read in requests of 32.
    EXPECT_EQ(peer.checksums, (ranges{{0x0000, 256}, {0x0100, 256}, {0x0200, 88}}));
    ASSERT_EQ(peer.reads.size(), 8u);
    EXPECT_EQ(peer.reads.front(), (std::pair<uint16_t, uint8_t>{0x0100, 32}));
}

TEST_F(SkipTest, VerifyOfAnUnchangedImageReadsNothing) {
    add_words(0x0000, 40);
    add_words(0x2007, 1);
    add_words(0x2100, 8);
    load_image_into(peer);
    const bootloader_identity identity = identity_of(peer);
    const captured_output out = capture([&] { verify_by_checksums(&identity); });
    EXPECT_EQ(out.out, "Verifying: .. - OK, 48 words verified\n");
    EXPECT_TRUE(peer.reads.empty());
}

TEST_F(SkipTest, VerifyWithoutTheReadCommandNamesTheRunThatDiffers) {
    peer.has_read = false;
    add_words(0x0000, 300);
    load_image_into(peer);
    peer.memory[0x0120] = 0x0000;
    const bootloader_identity identity = identity_of(peer);
    int status = -1;
    const captured_output out = capture([&] { verify_by_checksums(&identity); }, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.out,
              "Verifying: .. - 0x0100 - 0x012B differs, and this bootloader cannot read it "
              "back\n");
}

// --- The whole of it between the search and the start ---

struct silent_identity_case {
    const char* name;
    int syncs_answered;  // of the calls after the identity
    bytes calls;         // what goes between the identity request and the first frame
};

void PrintTo(const silent_identity_case& c, std::ostream* os) {
    *os << c.name;
}

class SilentIdentityTest : public SkipTest,
                           public testing::WithParamInterface<silent_identity_case> {};

// Without an identity the bootloader is called again, quietly, and gets the whole image: also
// one that answers no further call, as a bootloader that answers only the first of a session.
TEST_P(SilentIdentityTest, CallsAgainAndSendsTheWholeImage) {
    const silent_identity_case& c = GetParam();
    peer.has_identity = false;
    peer.syncs_answered = c.syncs_answered;
    add_words(0x0000, 40);
    const captured_output out = capture([] { write_changed_runs(); });
    EXPECT_EQ(out.err,
              "The bootloader does not answer the identity command: --skip-unchanged sends the "
              "whole image\n");
    EXPECT_EQ(out.out, "Writing: ... - OK\n");
    EXPECT_EQ(peer.frames, (ranges{{0x0000, 16}, {0x0010, 16}, {0x0020, 8}}));
    const bytes& sent = machine().sent;
    ASSERT_GT(sent.size(), 1 + c.calls.size());
    EXPECT_EQ(bytes(sent.begin(), sent.begin() + 1 + static_cast<long>(c.calls.size()) + 1),
              joined({{0xE1}, c.calls, {0xE3}}));
}

INSTANTIATE_TEST_SUITE_P(Bootloaders, SilentIdentityTest,
                         testing::Values(silent_identity_case{"AnswersTheCall", 1000, {0xEA}},
                                         silent_identity_case{
                                             "AnswersNoFurtherCall", 0, {0xEA, 0xEA, 0xEA}}),
                         case_name());

TEST_F(SkipTest, NoChecksumCommandSendsTheWholeImageAndSaysSo) {
    peer.has_checksum = false;
    add_words(0x0000, 20);
    load_image_into(peer);
    const captured_output out = capture([] { write_changed_runs(); });
    EXPECT_EQ(out.err,
              "The bootloader has no checksum command: --skip-unchanged sends the whole image\n");
    EXPECT_EQ(peer.frames, (ranges{{0x0000, 16}, {0x0010, 4}}));
    EXPECT_TRUE(peer.checksums.empty());
}

TEST_F(SkipTest, AnImagePastTheEepromIsRefusedAfterTheIdentityAlone) {
    peer.program_words = 0x1000;
    peer.region_first = 0x0E00;
    peer.eeprom_bytes = 0x80;
    add_words(0x0000, 20);
    add_words(0x2170, 0x20);
    int status = -1;
    const captured_output out = capture([] { write_changed_runs(); }, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.err, "0x217E is in the download marker's EEPROM bytes, which start at 0x217E\n");
    EXPECT_EQ(machine().sent, bytes{0xE1});
}

}  // namespace
