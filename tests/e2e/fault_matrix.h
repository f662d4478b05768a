// The fault matrix's test: hexpush against hexpush-target, one row of tests/support/fault_rows.h
// a case. Each executable that runs rows includes this header from exactly one file.
#ifndef HEXPUSH_TESTS_E2E_FAULT_MATRIX_H
#define HEXPUSH_TESTS_E2E_FAULT_MATRIX_H

#include "tests/support/fault_rows.h"

namespace fault_matrix {

class FaultMatrixTest : public testing::TestWithParam<fault_row> {};

TEST_P(FaultMatrixTest, ConsoleStatusAndTargetMemoryAreTheRowsOwn) {
    const fault_row& row = GetParam();
    check_row(row, [&](const std::string&, const std::vector<std::string>& args) {
        return run_hexpush(args, row.slow ? 120.0 : 60.0);
    });
}

}  // namespace fault_matrix

#endif
