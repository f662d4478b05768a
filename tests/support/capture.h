// Capturing what the program prints on standard output and standard error during a test.
#ifndef HEXPUSH_TESTS_SUPPORT_CAPTURE_H
#define HEXPUSH_TESTS_SUPPORT_CAPTURE_H

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

struct captured_output {
    std::string out;
    std::string err;
};

// Runs body with both streams captured; a program_exit thrown by body is stored in *status
// (left untouched when the body returns normally).
template <typename Body>
captured_output capture(Body body, int* status = nullptr);

#include "tests/support/capture_impl.h"

#endif
