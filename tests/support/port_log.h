// The comparison of the port accesses that the machine double recorded with the ones a test
// expects: the same number, and each access the same, a difference shown in the double's own
// words (machine_double::describe) with its place in the list.
#ifndef HEXPUSH_TESTS_SUPPORT_PORT_LOG_H
#define HEXPUSH_TESTS_SUPPORT_PORT_LOG_H

#include <gtest/gtest.h>
#include <stddef.h>

#include <vector>

#include "tests/support/machine_double.h"

inline void expect_port_log(const std::vector<machine_double::port_access>& got,
                            const std::vector<machine_double::port_access>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i], want[i])
            << "port_access " << i << ": got " << machine_double::describe(got[i]) << ", want "
            << machine_double::describe(want[i]);
    }
}

// The same for everything the double has recorded since its log was last cleared.
inline void expect_port_log(const std::vector<machine_double::port_access>& want) {
    expect_port_log(machine_double::machine().log, want);
}

#endif
