// Template body of capture(); included by capture.h only.
#include "tests/support/machine_double.h"

template <typename Body>
captured_output capture(Body body, int* status) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        body();
    } catch (const machine_double::program_exit& e) {
        if (status != nullptr)
            *status = e.status;
    } catch (...) {
        fflush(stdout);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        throw;
    }
    fflush(stdout);
    captured_output result;
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    return result;
}
