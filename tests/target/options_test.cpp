// The command line: the values that take some parsing (block:byte pairs, hang-up points, hex
// bytes, listen addresses), both spellings of an option with a value, and what is refused.
#include "target/options.h"

#include <gtest/gtest.h>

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

class OptionsRefused : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(OptionsRefused, SaysWhatIsWrong) {
    EXPECT_NE(parse(GetParam()).error, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefused,
    testing::Values(
        std::vector<std::string>{"--first-reply", "0:E4"},
        std::vector<std::string>{"--first-reply", "3:"},
        std::vector<std::string>{"--first-reply", "3:100"},
        std::vector<std::string>{"--first-reply", "3:G1"},
        std::vector<std::string>{"--first-reply", ":E4"},
        std::vector<std::string>{"--run-reply", "-1"},
        std::vector<std::string>{"--hangup", "block:0"},
        std::vector<std::string>{"--hangup", "later"}, std::vector<std::string>{"--corrupt", "0"},
        std::vector<std::string>{"--baud", "0"}, std::vector<std::string>{"--baud", "96OO"},
        std::vector<std::string>{"--noise", "-3"}, std::vector<std::string>{"--reply-delay"},
        std::vector<std::string>{"--pace=yes"}, std::vector<std::string>{"--sideways"},
        std::vector<std::string>{"--listen", "127.0.0.1"},
        std::vector<std::string>{"--listen", ":5000"},
        std::vector<std::string>{"--listen", "::1:5000"},
        std::vector<std::string>{"--listen", "localhost:65536"},
        std::vector<std::string>{"--listen", "localhost:0", "--device", "/dev/ttyS0"}));

}  // namespace
