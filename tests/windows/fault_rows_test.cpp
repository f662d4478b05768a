// The quick rows of the fault matrix (tests/support/fault_rows.h) with hexpush.exe under wine:
// noise, late and missing syncs, wrong replies, a full image at 115200 with every reply late,
// hang-ups in each phase and the reply time-out give the Linux build's console, status and memory,
// with CR LF line ends. The port is named by its device name, which the messages show where the
// Linux build shows the device's path.
#include "tests/support/fault_rows.h"

#include <gtest/gtest.h>

#include "tests/windows/under_wine.h"

namespace {

using fault_matrix::fault_row;

class FaultRowTest : public under_wine<testing::TestWithParam<fault_row>> {};

TEST_P(FaultRowTest, ConsoleStatusAndTargetMemoryAreTheRowsOwn) {
    fault_matrix::check_row(
        GetParam(),
        [this](const std::string& line, const std::vector<std::string>& args) {
            return run(line, args);
        },
        device_name(), crlf_text);
}

INSTANTIATE_TEST_SUITE_P(UnderWine, FaultRowTest, testing::ValuesIn(fault_matrix::rows(false)),
                         fault_matrix::row_name);

}  // namespace
