// Rows of the fault matrix (tests/e2e/fault_rows.h) with hexpush.exe under wine: the wrong
// replies, a late sync and a hang-up mid-image give the Linux build's console, status and
// memory, with CR LF line ends. The port is named by its device name, which the console shows
// where the Linux build shows the device's path.
#include "tests/e2e/fault_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "tests/windows/under_wine.h"

namespace {

using fault_matrix::fault_row;

std::vector<fault_row> rows_under_wine() {
    const std::initializer_list<std::string> names = {
        // Wrong replies.
        "DuplicatedDataReply", "CorruptedDataByte", "FirstReplyDone", "SecondReplyZero",
        "FirstReplyLevel1", "RunReply",
        // Syncs answered late.
        "SyncAnsweredAfterTenSilentOnes", "AnAnswerToEverySyncThatComesLate",
        // The line lost mid-image.
        "HangUpOnBlock3"};
    std::vector<fault_row> chosen;
    for (const fault_row& row : fault_matrix::rows(false)) {
        if (std::find(names.begin(), names.end(), row.name) != names.end())
            chosen.push_back(row);
    }
    return chosen;
}

class FaultRowTest : public under_wine<testing::TestWithParam<fault_row>> {};

TEST_P(FaultRowTest, ConsoleStatusAndTargetMemoryAreTheRowsOwn) {
    fault_matrix::check_row(
        GetParam(),
        [this](const std::string& line, const std::vector<std::string>& args) {
            return run(line, args);
        },
        device_name(), crlf_text);
}

INSTANTIATE_TEST_SUITE_P(UnderWine, FaultRowTest, testing::ValuesIn(rows_under_wine()),
                         fault_matrix::row_name);

}  // namespace
