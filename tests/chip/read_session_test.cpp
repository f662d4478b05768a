// The read command inside a session, the test playing the host on the line: reads before and
// between the frames of a download (a group shared by two frames, the reset slot, refusals)
// leave the download as it is without them; a request whose bytes stop gets F5 alone and the
// chip takes the next command; a bootloader built without the command (-D READ_COMMAND=0,
// assembled by the tests' build) stays silent to it and still downloads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/chip/raw_frame.h"
#include "tests/chip/raw_read.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
// Far longer than the chip takes to answer: the limit only keeps a chip that never answers from
// hanging the test.
constexpr double REPLY_SECONDS = 10.0;
constexpr uint8_t RUN = 0xED, DONE = 0xE4, DATA_OK = 0xE7;

// A download's frames: reset words that run on into 0x0004, a loop there (goto 0x0004), words
// that never run, and EEPROM bytes. The frames are not aligned, so the groups 0x0004-0x0007 and
// 0x000C-0x000F are each shared by two frames.
struct frame_words {
    uint16_t address;
    std::vector<uint16_t> words;
};

const std::vector<frame_words> FRAMES = {
    {0x0000, {0x0000, 0x0000, 0x0000, 0x0000, 0x2804, 0x1234}},
    {0x0006, {0x0A5A, 0x3FFE, 0x2A01, 0x00ED, 0x00E3, 0x30E9, 0x1111, 0x3F00}},
    {0x000E, {0x0001, 0x0203, 0x0405, 0x0607, 0x0809, 0x0A0B}},
    {EEPROM_BASE, {0x00E9, 0x0000, 0x00FF, 0x0055, 0x00AA, 0x0010}},
};

word_map frames_words(size_t frames) {
    word_map words;
    for (size_t f = 0; f < frames; f++) {
        for (size_t i = 0; i < FRAMES[f].words.size(); i++)
            words[FRAMES[f].address + i] = FRAMES[f].words[i];
    }
    return words;
}

// A read, sent after `after` frames of the download, and the K it gets (E8: the words those
// frames brought, blank elsewhere).
struct read_between {
    size_t after;
    uint16_t address;
    uint8_t count;
    uint8_t kind = WORDS;
};

// Before the first frame, the reset words (the slot as shipped) and more; then the group the
// next frame completes, the reset words from the slot; refusals; the EEPROM bytes written.
std::vector<read_between> reads_for(const pic_part& part) {
    return {{0, 0x0000, 8},
            {1, 0x0004, 4},
            {1, 0x0000, 4},
            {2, 0x000C, 4},
            {2, CONFIG_ADDRESS, 1, UNREADABLE},
            {2, 0x0000, 0, BAD_COUNT},
            {2, static_cast<uint16_t>(part.boot_start()), 1, BAD_ADDRESS},
            {4, EEPROM_BASE, 8}};
}

// What one session does to a chip: every reply, the chip's memory and its writes at the end.
struct session_seen {
    bool answered = true;
    word_map memory;
    std::vector<std::string> writes;
};

std::vector<uint8_t> reply_to(const read_between& r) {
    if (r.kind == WORDS)
        return words_reply(frames_words(r.after), r.address, r.count);
    return read_reply(r.address, r.count, r.kind);
}

// Calls the bootloader, sends the frames with the reads among them, then the run command, and
// checks each reply on the way.
session_seen run_session(const pic_part& model, const std::vector<read_between>& reads) {
    session_seen seen;
    chip_process sim(chip_options(model, BAUD));
    if (sim.line().empty()) {
        ADD_FAILURE() << sim.account();
        return seen;
    }
    {
        chip_host host(sim.line(), BAUD, 2);
        EXPECT_TRUE(host.is_open());
        EXPECT_TRUE(bootloader_called(host)) << sim.account();
        for (size_t f = 0; f <= FRAMES.size(); f++) {
            for (const read_between& r : reads) {
                if (r.after != f)
                    continue;
                const std::vector<uint8_t> want = reply_to(r);
                EXPECT_EQ(ask(host, r.address, r.count, want.size(), REPLY_SECONDS), want)
                    << "after frame " << f << " at " << std::hex << r.address << "\n"
                    << sim.account();
            }
            if (f < FRAMES.size()) {
                host.send(raw_frame(FRAMES[f].address, FRAMES[f].words));
                EXPECT_EQ(host.receive(2, REPLY_SECONDS), (std::vector<uint8_t>{DATA_OK, DONE}))
                    << "frame " << f << "\n"
                    << sim.account();
            }
        }
        host.send({RUN});
        EXPECT_EQ(host.receive(1, REPLY_SECONDS), std::vector<uint8_t>{DONE}) << sim.account();
    }
    EXPECT_TRUE(sim.stop()) << sim.account();
    seen.memory = sim.memory();
    seen.writes = session_events(sim, 1, "write");
    return seen;
}

struct chip_case {
    const char* name;
    const char* chip;
};

class reads_between_frames : public testing::TestWithParam<chip_case> {};

TEST_P(reads_between_frames, leave_the_download_as_it_is_without_them) {
    const pic_part& model = *pic_part_named(GetParam().chip);
    const session_seen with = run_session(model, reads_for(model));
    const session_seen without = run_session(model, {});
    EXPECT_EQ(with.memory,
              after_download(firmware_words(BAUD, model), frames_words(FRAMES.size()), model));
    EXPECT_EQ(with.memory, without.memory);
    EXPECT_EQ(with.writes, without.writes);
}

INSTANTIATE_TEST_SUITE_P(chips, reads_between_frames,
                         testing::Values(chip_case{"on_16f877", "16f877"},
                                         chip_case{"on_16f877a", "16f877a"},
                                         chip_case{"on_16f874a", "16f874a"}),
                         case_name());

struct cut_case {
    const char* name;
    size_t bytes;  // how many of the request's 4 bytes the host sends
};

// Well past the frame gap (40 ms), and past the drain after a refusal (as long again): the chip
// keeps to the host's pace for seconds after each of its bytes.
constexpr useconds_t GAP_PASSED_MICROSECONDS = 300000;

class cut_read : public testing::TestWithParam<cut_case> {};

// The chip drops the request at the frame gap after its last byte without a word; the next byte
// that is no command hears F5, and after the drain the next read gets its whole reply, and
// nothing before it: F5 came alone.
TEST_P(cut_read, is_dropped_and_a_stray_byte_hears_F5_alone_and_the_next_read_its_reply) {
    const cut_case& c = GetParam();
    chip_process sim(chip_options(BAUD));
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    chip_host host(sim.line(), BAUD, 2);
    ASSERT_TRUE(host.is_open());
    ASSERT_TRUE(bootloader_called(host)) << sim.account();
    const std::vector<uint8_t> request = raw_read(0x0000, 1);
    host.send(std::vector<uint8_t>(request.begin(), request.begin() + c.bytes));
    usleep(GAP_PASSED_MICROSECONDS);
    host.send({0x00});
    EXPECT_EQ(host.receive(1, REPLY_SECONDS), std::vector<uint8_t>{CUT_SHORT}) << sim.account();
    usleep(GAP_PASSED_MICROSECONDS);
    const std::vector<uint8_t> want = words_reply({}, 0x0004, 2);
    EXPECT_EQ(ask(host, 0x0004, 2, want.size(), REPLY_SECONDS), want) << sim.account();
}

INSTANTIATE_TEST_SUITE_P(cut_after, cut_read,
                         testing::Values(cut_case{"the_command", 1},
                                         cut_case{"the_address_high", 2},
                                         cut_case{"the_address", 3}),
                         case_name());

// Built here as docs/firmware.md shows a product doing it.
const std::string NO_READ_FIRMWARE =
    std::string(HEXPUSH_CHIP_TEST_FIRMWARE) + "/boot-16f877-20mhz-115200-no-read.hex";

// The read's bytes are no command to it: the call after them is answered at once, and it is all
// the chip sends. Then hexpush downloads as ever.
TEST(without_the_read_command, the_bootloader_ignores_it_and_still_downloads) {
    chip_process sim({"--firmware=" + NO_READ_FIRMWARE});
    ASSERT_FALSE(sim.line().empty()) << sim.account();
    {
        chip_host host(sim.line(), BAUD, 2);
        ASSERT_TRUE(host.is_open());
        host.send({0xEA});
        ASSERT_EQ(host.receive(1, REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << sim.account();
        std::vector<uint8_t> bytes = raw_read(0x0000, 1);
        bytes.push_back(0xEA);
        host.send(bytes);
        EXPECT_EQ(host.receive(1, REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << sim.account();
    }
    const run_result run = download(sim, BAUD, BLINK);
    ASSERT_TRUE(sim.stop()) << sim.account();
    EXPECT_EQ(session_events(sim, 1, "tx"), (std::vector<std::string>{"EB", "EB"}))
        << sim.account();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(past_search(run), BLINK_WRITTEN);
    EXPECT_EQ(sim.memory(),
              after_download(hex_file_words(NO_READ_FIRMWARE), hex_file_words(BLINK)));
}

}  // namespace
