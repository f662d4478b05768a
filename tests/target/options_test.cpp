// The command line: the values that take some parsing (block:byte pairs, hang-up points, hex
// bytes, listen addresses), both spellings of an option with a value, and what is refused.
#include "target/options.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

using namespace target;

namespace {

ParsedOptions parse(const std::vector<std::string>& args) {
    return parse_options(args);
}

TEST(Options, TakesValuesAfterASpaceOrAnEqualsSign) {
    const ParsedOptions p = parse({"--baud=14400", "--first-reply", "3:e4", "--second-reply=2:0xEF",
                                   "--run-reply", "7", "--hangup", "block:12", "--pace"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.baud, 14400u);
    EXPECT_EQ(p.options.faults.first_reply.block, 3u);
    EXPECT_EQ(p.options.faults.first_reply.byte, 0xE4);
    EXPECT_EQ(p.options.faults.second_reply.block, 2u);
    EXPECT_EQ(p.options.faults.second_reply.byte, 0xEF);
    EXPECT_EQ(p.options.faults.run_reply, std::optional<std::uint8_t>(0x07));
    EXPECT_EQ(p.options.faults.hangup, Hangup::block);
    EXPECT_EQ(p.options.faults.hangup_block, 12u);
    EXPECT_TRUE(p.options.pace);
}

TEST(Options, TakesAListenAddressWithAnIPv6HostInBrackets) {
    const ParsedOptions p = parse({"--listen", "[::1]:5000"});
    ASSERT_EQ(p.error, "");
    ASSERT_TRUE(p.options.listen);
    EXPECT_EQ(p.options.listen->host, "::1");
    EXPECT_EQ(p.options.listen->port, 5000u);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionsRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(OptionsRefused, SaysWhatIsWrong) {
    EXPECT_NE(parse(GetParam().args).error, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefused,
    testing::Values(
        RefusedCase{"FirstReplyToBlock0", {"--first-reply", "0:E4"}},
        RefusedCase{"FirstReplyWithoutItsByte", {"--first-reply", "3:"}},
        RefusedCase{"FirstReplyByteAbove255", {"--first-reply", "3:100"}},
        RefusedCase{"FirstReplyByteNotHex", {"--first-reply", "3:G1"}},
        RefusedCase{"FirstReplyWithoutItsBlock", {"--first-reply", ":E4"}},
        RefusedCase{"RunReplyNegative", {"--run-reply", "-1"}},
        RefusedCase{"HangUpOnBlock0", {"--hangup", "block:0"}},
        RefusedCase{"HangUpAtAnUnknownPoint", {"--hangup", "later"}},
        RefusedCase{"CorruptBlock0", {"--corrupt", "0"}}, RefusedCase{"BaudZero", {"--baud", "0"}},
        RefusedCase{"BaudWithLetters", {"--baud", "96OO"}},
        RefusedCase{"NoiseNegative", {"--noise", "-3"}},
        RefusedCase{"ReplyDelayWithoutValue", {"--reply-delay"}},
        RefusedCase{"PaceWithAValue", {"--pace=yes"}}, RefusedCase{"UnknownOption", {"--sideways"}},
        RefusedCase{"ListenWithoutPort", {"--listen", "127.0.0.1"}},
        RefusedCase{"ListenWithoutHost", {"--listen", ":5000"}},
        RefusedCase{"ListenOnIPv6WithoutBrackets", {"--listen", "::1:5000"}},
        RefusedCase{"ListenPortAbove65535", {"--listen", "localhost:65536"}},
        RefusedCase{"ListenAndDevice", {"--listen", "localhost:0", "--device", "/dev/ttyS0"}}),
    case_name());

}  // namespace
