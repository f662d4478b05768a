// The command line: the values that take some parsing (block:byte pairs, hang-up points, hex
// bytes, listen addresses, the speeds hexpush sets), both spellings of an option with a value,
// -h beside --help, and what is refused.
#include "simulators/target/options.h"

#include <gtest/gtest.h>

#include "simulators/target/codes.h"
#include "simulators/target/firmware_map.h"
#include "simulators/target/text.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

ParsedOptions parse(const std::vector<std::string>& args) {
    return parse_options(args);
}

TEST(Options, TakesValuesAfterASpaceOrAnEqualsSign) {
    const ParsedOptions p =
        parse({"--baud=14400", "--first-reply", "3:e4", "--second-reply=2:0xEF", "--run-reply", "7",
               "--hangup", "block:12", "--pace", "--firmware-map"});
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
    EXPECT_TRUE(p.options.firmware_map);
}

TEST(Options, TakesAListenAddressWithAnIPv6HostInBrackets) {
    const ParsedOptions p = parse({"--listen", "[::1]:5000"});
    ASSERT_EQ(p.error, "");
    ASSERT_TRUE(p.options.listen);
    EXPECT_EQ(p.options.listen->host, "::1");
    EXPECT_EQ(p.options.listen->port, 5000u);
}

TEST(Options, TakesEverySpeedOfHexpushsTable) {
    // hexpush's speed table, row by row, as its manual page lists it.
    for (unsigned long speed : {115200ul, 57600ul, 38400ul, 28800ul, 19200ul, 14400ul, 9600ul,
                                7200ul, 4800ul, 3600ul, 2400ul, 1800ul, 1200ul}) {
        const ParsedOptions p = parse({"--baud", std::to_string(speed)});
        EXPECT_EQ(p.error, "") << speed;
        EXPECT_EQ(p.options.baud, speed);
    }
}

TEST(Options, RefusesASpeedOutsideTheTableNamingTheSpeedsItTakes) {
    EXPECT_EQ(parse({"--baud=230400"}).error,
              "bad value for --baud: 230400 (hexpush sets only 115200, 57600, 38400, 28800, "
              "19200, 14400, 9600, 7200, 4800, 3600, 2400, 1800 or 1200)");
}

TEST(Options, TakesShortHLikeHelp) {
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--baud", "19200", "-h"}).help);
    EXPECT_FALSE(parse({"--baud", "19200"}).help);
}

// The help text spells out the firmware's map and refusal bytes; they must be the ones the target
// takes from the firmware's own definitions.
TEST(Options, HelpTextGivesTheFirmwaresRegionSlotAndRefusalBytes) {
    std::string help;  // with every run of spaces and line breaks as one space
    for (const char* c = kHelpText; *c != '\0'; ++c) {
        const bool space = *c == ' ' || *c == '\n';
        if (!space || help.empty() || help.back() != ' ')
            help += space ? ' ' : *c;
    }
    for (const std::string& fact :
         {"region 0x" + hex(kBootStart, 4) + "-0x" + hex(kProgramEnd - 1, 4),
          "slot 0x" + hex(kResetSlot, 4) + "-0x" + hex(kResetSlot + kResetWords - 1, 4),
          "with " + hex(kRefuseCount, 2) + " when its byte",
          "with " + hex(kRefuseChecksum, 2) + " when its checksum",
          "with " + hex(kRefuseAddress, 2) + " when a"})
        EXPECT_NE(help.find(fact), std::string::npos) << fact;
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
        RefusedCase{"BaudBetweenTwoRows", {"--baud", "9601"}},
        RefusedCase{"BaudOfNoRowAtAll", {"--baud", "56000"}},
        RefusedCase{"BaudAboveTheFastestRow", {"--baud", "230400"}},
        RefusedCase{"BaudBelowTheSlowestRow", {"--baud", "300"}},
        RefusedCase{"Baud115200CutTo16Bits", {"--baud", "49664"}},
        RefusedCase{"ShortHWithAValue", {"-h=yes"}}, RefusedCase{"ShortHelpOfOneDash", {"-help"}},
        RefusedCase{"NoiseNegative", {"--noise", "-3"}},
        RefusedCase{"ReplyDelayWithoutValue", {"--reply-delay"}},
        RefusedCase{"PaceWithAValue", {"--pace=yes"}},
        RefusedCase{"FirmwareMapWithAValue", {"--firmware-map=8k"}},
        RefusedCase{"UnknownOption", {"--sideways"}},
        RefusedCase{"ListenWithoutPort", {"--listen", "127.0.0.1"}},
        RefusedCase{"ListenWithoutHost", {"--listen", ":5000"}},
        RefusedCase{"ListenOnIPv6WithoutBrackets", {"--listen", "::1:5000"}},
        RefusedCase{"ListenPortAbove65535", {"--listen", "localhost:65536"}},
        RefusedCase{"ListenAndDevice", {"--listen", "localhost:0", "--device", "/dev/ttyS0"}}),
    case_name());

}  // namespace
