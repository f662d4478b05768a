// Byte slots at the line rate, computed on made-up instants: exact, without drift, and restarted
// after the line has been idle.
#include "simulators/bootloader/pacer.h"

#include <gtest/gtest.h>

using namespace target;
using namespace std::chrono_literals;

namespace {

// 11 bits at 9600 baud: 1145833.3 ns.
instant bytes_at_9600(long long n) {
    return instant(n * 11 * 1000000000LL / 9600);
}

TEST(Pacer, WithoutARateCarriesAtOnce) {
    line_pacer pacer(0);
    EXPECT_EQ(pacer.carry(7s), 7s);
    EXPECT_EQ(pacer.carry(7s), 7s);
}

TEST(Pacer, BackToBackBytesEndOnExactMultiplesOfTheByteTime) {
    line_pacer pacer(9600);
    const instant start = 100s;
    // Far past the point where the pacer moves its origin on, to catch drift there.
    for (long long n = 1; n <= 3 * 9600 + 5; ++n)
        ASSERT_EQ(pacer.carry(start), start + bytes_at_9600(n)) << "byte " << n;
}

TEST(Pacer, AByteThatComesWhileTheLineIsBusyWaitsForIt) {
    line_pacer pacer(9600);
    EXPECT_EQ(pacer.carry(10s), 10s + bytes_at_9600(1));
    EXPECT_EQ(pacer.carry(10s + 1ms), 10s + bytes_at_9600(2));
}

TEST(Pacer, AByteAfterAnIdleLineStartsWhenItComes) {
    line_pacer pacer(9600);
    pacer.carry(10s);
    pacer.carry(10s);
    EXPECT_EQ(pacer.carry(11s), 11s + bytes_at_9600(1));
    EXPECT_EQ(pacer.carry(11s), 11s + bytes_at_9600(2));
}

}  // namespace
