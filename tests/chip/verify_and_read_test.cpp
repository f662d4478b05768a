// hexpush --verify and --read=FILE with the simulated chip running the bootloader firmware, on a
// part of each family: a verify that passes, with EEPROM data in the file; a frame whose address
// is damaged on the line, which the verify catches and a plain download cannot; a blank chip
// read as a file of no data, and a chip read after a download into a file that downloads back
// without a write; and a bootloader built without the read command, told apart before the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"
#include "tests/support/scratch_folder.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
const std::string WRITTEN = "Writing: ..... - OK\n";
// blink.hex's 36 words, of which the configuration word is not read back.
const std::string VERIFIED = "Verifying: ... - OK, 35 words verified\n";

const pic_part& model(const char* name) {
    return *pic_part_named(name);
}

struct chip_case {
    const char* name;
    const pic_part& chip;
};

const chip_case CHIPS[] = {{"on_16f877", model("16f877")}, {"on_16f877a", model("16f877a")}};

std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class verify_on_chip : public testing::TestWithParam<chip_case> {};

TEST_P(verify_on_chip, passes_after_a_download_with_eeprom_data) {
    const pic_part& chip = GetParam().chip;
    chip_process sim(chip_options(chip, BAUD));
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    const run_result run = download(sim, BAUD, BLINK, {"--verify"});
    ASSERT_TRUE(sim.stop()) << sim.account();
    EXPECT_EQ(run.status, 0) << run.out << run.err << sim.account();
    EXPECT_EQ(past_search(run), WRITTEN + VERIFIED + STARTED);
    EXPECT_EQ(sim.memory(),
              after_download(firmware_words(BAUD, chip), hex_file_words(BLINK), chip));
}

// The bytes from the host before the first frame's address low byte: the one call, then with
// --verify the identity request (and, from a firmware without the command, the call after it),
// then the frame's E3 and address high byte.
unsigned bytes_before_first_address_low(bool verify) {
    if (!verify)
        return 3;
    return HEXPUSH_FIRMWARE_IDENTITY ? 4 : 5;
}

// The first frame's address low byte is flipped on the line: 0x0000 becomes 0x0010. The frame's
// checksum does not cover the address, so the two reset words land at 0x0010 and 0x0011 (which
// the next frame writes over), and the reset slot keeps the words it shipped with.
TEST_P(verify_on_chip, catches_a_frame_whose_address_was_damaged) {
    const pic_part& chip = GetParam().chip;
    for (bool verify : {false, true}) {
        SCOPED_TRACE(verify ? "with --verify" : "without");
        const std::string flip =
            "--flip=" + std::to_string(bytes_before_first_address_low(verify) + 1) + ":0x10";
        chip_process sim(chip_options(chip, BAUD, {flip}));
        ASSERT_FALSE(sim.line().empty()) << sim.account();
        const run_result run =
            download(sim, BAUD, BLINK,
                     verify ? std::vector<std::string>{"--verify"} : std::vector<std::string>{});
        ASSERT_TRUE(sim.stop()) << sim.account();
        EXPECT_EQ(sim.events("flip"),
                  std::vector<std::string>{
                      std::to_string(bytes_before_first_address_low(verify) + 1) + " 00->10"})
            << sim.account();
        if (!verify) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(past_search(run), WRITTEN + STARTED);
            continue;
        }
        EXPECT_EQ(run.status, 1);
        const std::string verdict =
            " - 2 words of 35 differ; the first at 0x0000: expected 0x018A, the chip holds "
            "0x3FFF\n";
        if (HEXPUSH_FIRMWARE_IDENTITY) {
            // By checksums, and reads of the run that differs: the dots are theirs.
            const std::string out = past_search(run);
            EXPECT_EQ(out.substr(0, WRITTEN.size() + 11), WRITTEN + "Verifying: ") << out;
            EXPECT_EQ(out.substr(out.size() - std::min(out.size(), verdict.size())), verdict);
        } else {
            EXPECT_EQ(past_search(run), WRITTEN + "Verifying: ..." + verdict);
        }
        EXPECT_EQ(sim.events("rx ED"), std::vector<std::string>{}) << sim.account();
        // Without the start command the marker of the fresh chip is never set: after a reset
        // the bootloader stays.
        EXPECT_EQ(sim.memory().count(marker_d(chip)), 0u) << sim.account();
    }
}

INSTANTIATE_TEST_SUITE_P(chips, verify_on_chip, testing::ValuesIn(CHIPS), case_name());

// hexpush --read=file on the chip's line.
run_result read_into(const chip_process& sim, const std::string& file) {
    return run_hexpush({"-P" + sim.line(), "-S" + std::to_string(BAUD), "--read=" + file},
                       RUN_SECONDS);
}

class read_on_chip : public testing::TestWithParam<chip_case> {};

// One chip, four runs, each resetting it as hexpush opens the line: a read of the blank chip, a
// download, a read of what it holds, and a download of that file, which changes nothing: it
// writes the marker's two bytes, once each, and no other cell.
TEST_P(read_on_chip, reads_blank_and_then_a_file_that_downloads_back_writing_only_the_marker) {
    const pic_part& chip = GetParam().chip;
    chip_process sim(chip_options(chip, BAUD, {"--reset-on-attach", "--real-time"}));
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    scratch_folder files("chip-read");
    const std::string blank = files.file("blank.hex"), saved = files.file("saved.hex");
    // A request for each 32 words below the bootloader's region and of the EEPROM; without the
    // identity, also the one refused at the region, and the first request of the run, which has
    // no dot.
    const std::string dots(
        chip.boot_start() / 32 + (HEXPUSH_FIRMWARE_IDENTITY ? 0 : 1) + chip.eeprom_bytes / 32, '.');

    run_result run = read_into(sim, blank);
    EXPECT_EQ(run.status, 0) << run.out << run.err << sim.account();
    EXPECT_EQ(
        past_search(run),
        "Reading: " + dots + " - OK\nSaved 0 program words and 0 EEPROM bytes to " + blank + "\n");
    EXPECT_EQ(text_of(blank), ":00000001FF\n");

    run = download(sim, BAUD, BLINK);
    EXPECT_EQ(run.status, 0) << run.out << run.err << sim.account();
    run = read_into(sim, saved);
    EXPECT_EQ(run.status, 0) << run.out << run.err << sim.account();
    // The file's words but the configuration word; the reset words that blink does not bring are
    // blank (the session wrote the slot's group whole) and so not in the file.
    word_map expected = hex_file_words(BLINK);
    expected.erase(CONFIG_ADDRESS);
    EXPECT_EQ(hex_file_words(saved), expected);

    run = download(sim, BAUD, saved);
    EXPECT_EQ(run.status, 0) << run.out << run.err << sim.account();
    ASSERT_TRUE(sim.stop()) << sim.account();
    for (size_t read_session : {1, 3}) {
        EXPECT_EQ(session_events(sim, read_session, "write"), std::vector<std::string>{});
        EXPECT_EQ(session_events(sim, read_session, "rx ED"), std::vector<std::string>{});
    }
    EXPECT_NE(session_events(sim, 2, "write"), std::vector<std::string>{});
    EXPECT_EQ(session_events(sim, 4, "write"), session_writes({}, 0xFF, chip)) << sim.account();
    const word_map once = after_download(firmware_words(BAUD, chip), hex_file_words(BLINK), chip);
    EXPECT_EQ(sim.memory(), after_download(once, hex_file_words(saved), chip));
}

INSTANTIATE_TEST_SUITE_P(chips, read_on_chip, testing::ValuesIn(CHIPS), case_name());

const std::string NO_READ_FIRMWARE =
    std::string(HEXPUSH_CHIP_TEST_FIRMWARE) + "/boot-16f877-20mhz-115200-no-read.hex";

TEST(verify_without_the_read_command, ends_before_the_start_command) {
    chip_process sim({"--firmware=" + NO_READ_FIRMWARE});
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    const run_result run = download(sim, BAUD, BLINK, {"--verify"});
    ASSERT_TRUE(sim.stop()) << sim.account();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(past_search(run), WRITTEN + "Verifying:  - this bootloader cannot read back\n");
    EXPECT_EQ(sim.events("rx ED"), std::vector<std::string>{}) << sim.account();
    // Without the start command the marker of the fresh chip is never set: after a reset the
    // bootloader stays.
    EXPECT_EQ(sim.memory(), overlaid(hex_file_words(NO_READ_FIRMWARE),
                                     placed(hex_file_words(BLINK), DEFAULT_PART)))
        << sim.account();
}

}  // namespace
