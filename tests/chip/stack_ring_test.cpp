// The chip's return stack as a ring of eight, as on silicon, with the stack_ring program
// (stack_ring.asm) in the chip: nine calls deep, the ninth return address overwrites the first
// and the ninth return lands where the ninth call's address says, with no fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/echo_program.h"
#include "tests/support/chip_process.h"

namespace {

// What the levels send as the nine returns land: 8 down to 1, then 8 again.
std::vector<uint8_t> ring_returns() {
    const std::string text = "876543218";
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Twice, the second time from wherever the first left the stack pointer: a ring has no
// bottom.
TEST(return_stack, is_a_ring_of_eight_nine_calls_deep) {
    chip_process chip({"--firmware=" + test_program_file("stack-ring", 9600)});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        for (int i = 0; i < 2; i++) {
            host.send({0x41});
            EXPECT_EQ(host.receive(9, 10.0), ring_returns()) << "run " << i << "\n"
                                                             << chip.account();
        }
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
}

}  // namespace
