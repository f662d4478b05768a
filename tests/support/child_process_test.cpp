// The child processes of the tests: a child holds none of the descriptors that the test program
// keeps for another child's output. If it did, the other child's end would not be seen (no end
// of its output) until this one ended too: a program that died at its start would look like one
// that never came up, and a wait for a child's end would last as long as its neighbours.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// What the descriptor of process pid names: "pipe:[1234]" for a pipe.
std::string descriptor_target(pid_t pid, int fd) {
    char target[256];
    const std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : "";
}

TEST(child_process, a_child_holds_no_descriptor_of_an_earlier_childs_output) {
    child_process first("/bin/sh", {"-c", "echo up; exec sleep 10"});
    ASSERT_TRUE(first.wait_for_output("up\n", 10));
    // Its output and error pipes, as it holds them once it runs.
    const std::string out = descriptor_target(first.pid(), 1),
                      err = descriptor_target(first.pid(), 2);
    ASSERT_EQ(out.rfind("pipe:", 0), 0u) << out;
    ASSERT_EQ(err.rfind("pipe:", 0), 0u) << err;

    // The second lists every descriptor it holds (the one that lists them is gone by its turn).
    child_process second("/bin/sh",
                         {"-c", "for f in /proc/$$/fd/*; do readlink \"$f\" || :; done"});
    ASSERT_TRUE(second.wait(10));
    ASSERT_EQ(second.exit_status(), 0) << second.err();
    std::set<std::string> held;
    std::istringstream lines(second.out());
    for (std::string line; std::getline(lines, line);)
        held.insert(line);
    EXPECT_EQ(held.count(out), 0u) << second.out();
    EXPECT_EQ(held.count(err), 0u) << second.out();
}

}  // namespace
