// The fault matrix's quick rows (see tests/support/fault_rows.h).
#include "tests/e2e/fault_matrix.h"

namespace fault_matrix {

INSTANTIATE_TEST_SUITE_P(Quick, FaultMatrixTest, testing::ValuesIn(rows(false)), row_name);

}  // namespace fault_matrix
