// The fault matrix's rows that wait out a whole cycle of reply attempts (see
// tests/support/fault_rows.h).
#include "tests/e2e/fault_matrix.h"

namespace fault_matrix {

INSTANTIATE_TEST_SUITE_P(Slow, FaultMatrixTest, testing::ValuesIn(rows(true)), row_name);

}  // namespace fault_matrix
