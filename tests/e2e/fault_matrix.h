// The fault matrix's test: hexpush against hexpush-target, one row of fault_rows.h a case. Each
// executable that runs rows includes this header from exactly one file.
#ifndef HEXPUSH_TESTS_E2E_FAULT_MATRIX_H
#define HEXPUSH_TESTS_E2E_FAULT_MATRIX_H

#include "tests/e2e/fault_rows.h"

namespace fault_matrix {

class FaultMatrixTest : public testing::TestWithParam<fault_row> {};

TEST_P(FaultMatrixTest, ConsoleStatusAndTargetMemoryAreTheRowsOwn) {
    const fault_row& row = GetParam();
    target_process target(row.target_options);
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string image = row.image(target.folder());
    std::vector<std::string> args = row.hexpush_options;
    args.insert(args.end(), {"-P" + target.line(), image});
    run_result run = run_hexpush(args, row.slow ? 120.0 : 60.0);
    ASSERT_TRUE(target.finish());

    auto with_port = [&](std::string text) {
        if (size_t at = text.find("PORT"); at != std::string::npos)
            text.replace(at, 4, target.line());
        return text;
    };
    EXPECT_EQ(after_banner(run.out), with_port(row.console));
    EXPECT_EQ(run.err, with_port(row.err));
    EXPECT_EQ(run.status, row.status);
    if (row.frames_taken >= 0) {
        EXPECT_EQ(target.events("frame").size(), static_cast<size_t>(row.frames_taken));
    }
    if (row.last_byte >= 0) {
        const std::vector<uint8_t> rx = target.received();
        ASSERT_FALSE(rx.empty());
        EXPECT_EQ(rx.back(), row.last_byte);
        EXPECT_EQ(target.events("run").size(), row.last_byte == 0xED ? 1u : 0u);
    }

    word_map held;
    for (const auto& [address, word] : hex_file_words(image)) {
        if (address < row.holds_below)
            held[address] = word;
    }
    ASSERT_FALSE(row.holds_below == HOLDS_ALL && held.empty());
    EXPECT_EQ(target.memory(), held);
    EXPECT_EQ(target.events("start").size(), row.status == 0 ? 1u : 0u);
}

}  // namespace fault_matrix

#endif
