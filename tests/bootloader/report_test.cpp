// The report's text, which scripts may read: what the chip holds and what went wrong.
#include "simulators/bootloader/report.h"

#include <gtest/gtest.h>

using namespace target;

namespace {

TEST(Report, SummarisesMemoryBlocksAndLineTrouble) {
    memory_contents memory;
    for (std::uint32_t a = 0; a < 42; ++a)
        memory.write(a, 0x2800);
    memory.write(0x0005, 0x2800);
    memory.write(0x2007, 0x3F72);
    for (std::uint32_t a = 0x2100; a < 0x2104; ++a)
        memory.write(a, 0x0001);
    memory.write(0x2000, 0x0001);
    memory.write(0x2003, 0x000F);
    memory.write(0x2004, 0x0001);
    memory.write(0x3000, 0x0001);
    memory.write(0x3001, 0x0001);
    run_tally tally;
    tally.blocks = 9;
    tally.blocks_refused = 1;
    tally.bytes_ignored = 3;
    tally.sessions_started = 1;
    tally.words_skipped = 5;
    tally.reads = 2;
    line_trouble trouble;
    trouble.bytes = 7;
    trouble.problems = {"line is 57600 baud, expected 9600", "line has 1 stop bit, expected 2"};
    EXPECT_EQ(report({memory, tally, trouble, 1, false}),
              "hexpush-target: 42 program words written (0x0000-0x0029), configuration word "
              "0x3F72, 4 EEPROM bytes (0x2100-0x2103), program started\n"
              "hexpush-target: 9 blocks received (1 refused), 3 bytes ignored\n"
              "hexpush-target: 2 read requests answered\n"
              "hexpush-target: 5 words accepted and not written (ID locations, configuration "
              "word)\n"
              "hexpush-target: 2 ID words written: 0x0001 at 0x2000, 0x000F at 0x2003\n"
              "hexpush-target: 3 words kept aside, outside program memory, the ID locations, the "
              "configuration word and EEPROM: 0x2004, 0x3000-0x3001\n"
              "hexpush-target: 1 word written more than once\n"
              "hexpush-target: 7 bytes not acted on: line has 1 stop bit, expected 2; line is "
              "57600 baud, expected 9600\n");
}

TEST(Report, SaysWhatIsMissingAndGivesTheRateWhenPaced) {
    run_tally tally;
    tally.frame_intervals = 873;
    tally.frame_time = std::chrono::seconds(1);
    EXPECT_EQ(report({memory_contents{}, tally, line_trouble{}, 2, true}),
              "hexpush-target: 0 program words written, no configuration word, 0 EEPROM bytes, "
              "program started in 0 of 2 sessions\n"
              "hexpush-target: 0 blocks received (0 refused), 0 bytes ignored\n"
              "hexpush-target: frames arrived at 873.0 bytes/s (9603 baud)\n");
}

}  // namespace
