// The command line: the values that take some parsing (block:byte pairs, hang-up points, hex
// bytes, listen addresses, the speeds hexpush sets), both spellings of an option with a value,
// -h beside --help, and what is refused.
#include "simulators/bootloader/options.h"

#include <gtest/gtest.h>

#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

parsed_options parse(const std::vector<std::string>& args) {
    return parse_options(args);
}

TEST(Options, TakesValuesAfterASpaceOrAnEqualsSign) {
    const parsed_options p =
        parse({"--baud=14400", "--first-reply", "3:e4", "--second-reply=2:0xEF", "--run-reply", "7",
               "--hangup", "block:12", "--pace", "--firmware-map"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.values.baud, 14400u);
    EXPECT_EQ(p.values.faults.first_reply.block, 3u);
    EXPECT_EQ(p.values.faults.first_reply.byte, 0xE4);
    EXPECT_EQ(p.values.faults.second_reply.block, 2u);
    EXPECT_EQ(p.values.faults.second_reply.byte, 0xEF);
    EXPECT_EQ(p.values.faults.run_reply, std::optional<std::uint8_t>(0x07));
    EXPECT_EQ(p.values.faults.hangup, hangup_point::block);
    EXPECT_EQ(p.values.faults.hangup_block, 12u);
    EXPECT_TRUE(p.values.pace);
    EXPECT_TRUE(p.values.firmware_map);
    EXPECT_FALSE(p.values.faults.echo);
    EXPECT_FALSE(p.values.faults.garble);
    const fault_settings reads = parse({"--corrupt-read=2", "--corrupt-reads-from", "3",
                                        "--cut-read=4", "--no-read-command"})
                                     .values.faults;
    EXPECT_EQ(reads.corrupt_read, 2u);
    EXPECT_EQ(reads.corrupt_reads_from, 3u);
    EXPECT_EQ(reads.cut_read, 4u);
    EXPECT_TRUE(reads.no_read_command);
    EXPECT_FALSE(p.values.faults.no_read_command);
    EXPECT_TRUE(parse({"--echo"}).values.faults.echo);
    EXPECT_TRUE(parse({"--garble"}).values.faults.garble);
}

TEST(Options, TakesAListenAddressWithAnIPv6HostInBrackets) {
    const parsed_options p = parse({"--listen", "[::1]:5000"});
    ASSERT_EQ(p.error, "");
    ASSERT_TRUE(p.values.listen);
    EXPECT_EQ(p.values.listen->host, "::1");
    EXPECT_EQ(p.values.listen->port, 5000u);
}

TEST(Options, TakesEverySpeedOfHexpushsTable) {
    // hexpush's speed table, row by row, as its manual page lists it.
    for (unsigned long speed : {115200ul, 57600ul, 38400ul, 28800ul, 19200ul, 14400ul, 9600ul,
                                7200ul, 4800ul, 3600ul, 2400ul, 1800ul, 1200ul}) {
        const parsed_options p = parse({"--baud", std::to_string(speed)});
        EXPECT_EQ(p.error, "") << speed;
        EXPECT_EQ(p.values.baud, speed);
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
    for (char c : help_text()) {
        const bool space = c == ' ' || c == '\n';
        if (!space || help.empty() || help.back() != ' ')
            help += space ? ' ' : c;
    }
    const memory_map map{&DEFAULT_PART};
    for (const std::string& fact :
         {"region 0x" + hex(BOOT_REGION_START, 4) + "-0x" + hex(PROGRAM_END - 1, 4),
          "slot 0x" + hex(RESET_SLOT_START, 4) + "-0x" + hex(RESET_SLOT_START + RESET_WORDS - 1, 4),
          "S at 0x" + hex(map.marker_s(), 4), "D at 0x" + hex(map.marker_d(), 4),
          "D is S ^ " + hex(MARKER_KEY, 2), "refused with " + hex(REFUSE_INCOMPLETE, 2),
          "is refused with " + hex(REFUSE_SESSION, 2),
          "with " + hex(REFUSE_COUNT, 2) + " when its byte",
          "with " + hex(REFUSE_CHECKSUM, 2) + " when its checksum",
          "with " + hex(REFUSE_ADDRESS, 2) + " when a", "identity (" + hex(CMD_IDENTIFY, 2) + ")",
          "checksum (" + hex(CMD_CHECKSUM, 2) + ")"})
        EXPECT_NE(help.find(fact), std::string::npos) << fact;
}

// The summary keeps to the width of a terminal.
TEST(Options, HelpTextLinesFitIn80Columns) {
    const std::string help = help_text();
    std::size_t start = 0;
    for (std::size_t end = help.find('\n'); end != std::string::npos;
         start = end + 1, end = help.find('\n', start))
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    EXPECT_EQ(start, help.size()) << "the text ends with a line break";
}

// The firmware's idle time is 3 s unless told; it takes milliseconds.
TEST(Options, TakesTheIdleTimeInMilliseconds) {
    EXPECT_EQ(parse({"--firmware-map"}).values.idle, std::chrono::milliseconds(3000));
    const parsed_options p = parse({"--firmware-map", "--idle-ms", "250"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.values.idle, std::chrono::milliseconds(250));
}

// --firmware-map takes the parts as hexpush-chip's --chip names them; alone it is the 16F877's.
struct part_case {
    const char* name;
    std::vector<std::string> args;
    const char* part;  // nullptr: the whole chip
};

void PrintTo(const part_case& c, std::ostream* os) {
    *os << c.name;
}

class OptionsFirmwareMap : public testing::TestWithParam<part_case> {};

TEST_P(OptionsFirmwareMap, TakesThePart) {
    const parsed_options p = parse(GetParam().args);
    ASSERT_EQ(p.error, "");
    if (GetParam().part == nullptr) {
        EXPECT_EQ(p.values.firmware_map, nullptr);
        return;
    }
    ASSERT_NE(p.values.firmware_map, nullptr);
    EXPECT_STREQ(p.values.firmware_map->name, GetParam().part);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, OptionsFirmwareMap,
    testing::Values(part_case{"NotGiven", {"--pace"}, nullptr},
                    part_case{"Alone", {"--firmware-map"}, "16f877"},
                    part_case{"AloneBeforeAnotherOption", {"--firmware-map", "--pace"}, "16f877"},
                    part_case{"P16f877", {"--firmware-map=16f877"}, "16f877"},
                    part_case{"P16f876", {"--firmware-map=16f876"}, "16f876"},
                    part_case{"P16f874", {"--firmware-map=16f874"}, "16f874"},
                    part_case{"P16f873", {"--firmware-map=16f873"}, "16f873"},
                    part_case{"P16f877a", {"--firmware-map=16f877a"}, "16f877a"},
                    part_case{"P16f876a", {"--firmware-map=16f876a"}, "16f876a"},
                    part_case{"P16f874a", {"--firmware-map=16f874a"}, "16f874a"},
                    part_case{"P16f873a", {"--firmware-map=16f873a"}, "16f873a"}),
    case_name());

// The sizes and the family of each part, as the datasheets give them.
TEST(Options, EachPartHasItsMemoryAndFamily) {
    struct facts {
        const char* name;
        std::uint32_t flash_words, eeprom_bytes;
        bool a_part;
    };
    for (const facts& f :
         {facts{"16f877", 0x2000, 256, false}, facts{"16f876", 0x2000, 256, false},
          facts{"16f874", 0x1000, 128, false}, facts{"16f873", 0x1000, 128, false},
          facts{"16f877a", 0x2000, 256, true}, facts{"16f876a", 0x2000, 256, true},
          facts{"16f874a", 0x1000, 128, true}, facts{"16f873a", 0x1000, 128, true}}) {
        const pic_part* part = pic_part_named(f.name);
        ASSERT_NE(part, nullptr) << f.name;
        EXPECT_EQ(part->flash_words, f.flash_words) << f.name;
        EXPECT_EQ(part->eeprom_bytes, f.eeprom_bytes) << f.name;
        EXPECT_EQ(part->group_writes(), f.a_part) << f.name;
    }
}

TEST(Options, RefusesAPartNamingThePartsItTakes) {
    EXPECT_EQ(parse({"--firmware-map=16f628"}).error,
              "bad value for --firmware-map: 16f628 (the firmware serves 16f877, 16f876, 16f874, "
              "16f873, 16f877a, 16f876a, 16f874a or 16f873a)");
}

struct refused_case {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const refused_case& c, std::ostream* os) {
    *os << c.name;
}

class OptionsRefused : public testing::TestWithParam<refused_case> {};

TEST_P(OptionsRefused, SaysWhatIsWrong) {
    EXPECT_NE(parse(GetParam().args).error, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefused,
    testing::Values(refused_case{"FirstReplyToBlock0", {"--first-reply", "0:E4"}},
                    refused_case{"FirstReplyWithoutItsByte", {"--first-reply", "3:"}},
                    refused_case{"FirstReplyByteAbove255", {"--first-reply", "3:100"}},
                    refused_case{"FirstReplyByteNotHex", {"--first-reply", "3:G1"}},
                    refused_case{"FirstReplyWithoutItsBlock", {"--first-reply", ":E4"}},
                    refused_case{"RunReplyNegative", {"--run-reply", "-1"}},
                    refused_case{"HangUpOnBlock0", {"--hangup", "block:0"}},
                    refused_case{"HangUpAtAnUnknownPoint", {"--hangup", "later"}},
                    refused_case{"CorruptBlock0", {"--corrupt", "0"}},
                    refused_case{"CorruptRead0", {"--corrupt-read=0"}},
                    refused_case{"CutReadWithoutValue", {"--cut-read"}},
                    refused_case{"NoReadCommandWithAValue", {"--no-read-command=yes"}},
                    refused_case{"BaudZero", {"--baud", "0"}},
                    refused_case{"BaudWithLetters", {"--baud", "96OO"}},
                    refused_case{"BaudBetweenTwoRows", {"--baud", "9601"}},
                    refused_case{"BaudOfNoRowAtAll", {"--baud", "56000"}},
                    refused_case{"BaudAboveTheFastestRow", {"--baud", "230400"}},
                    refused_case{"BaudBelowTheSlowestRow", {"--baud", "300"}},
                    refused_case{"Baud115200CutTo16Bits", {"--baud", "49664"}},
                    refused_case{"ShortHWithAValue", {"-h=yes"}},
                    refused_case{"ShortHelpOfOneDash", {"-help"}},
                    refused_case{"NoiseNegative", {"--noise", "-3"}},
                    refused_case{"ReplyDelayWithoutValue", {"--reply-delay"}},
                    refused_case{"PaceWithAValue", {"--pace=yes"}},
                    refused_case{"FirmwareMapWithAValue", {"--firmware-map=8k"}},
                    refused_case{"FirmwareMapWithAnEmptyValue", {"--firmware-map="}},
                    refused_case{"FirmwareMapPartInCapitals", {"--firmware-map=16F877"}},
                    refused_case{"FirmwareMapPartAsTheNextWord", {"--firmware-map", "16f874"}},
                    refused_case{"EchoAndGarbleTogether", {"--echo", "--garble"}},
                    refused_case{"IdleWithoutValue", {"--idle-ms"}},
                    refused_case{"IdleNegative", {"--idle-ms", "-1"}},
                    refused_case{"IdleInSeconds", {"--idle-ms", "3s"}},
                    refused_case{"UnknownOption", {"--sideways"}},
                    refused_case{"ListenWithoutPort", {"--listen", "127.0.0.1"}},
                    refused_case{"ListenWithoutHost", {"--listen", ":5000"}},
                    refused_case{"ListenOnIPv6WithoutBrackets", {"--listen", "::1:5000"}},
                    refused_case{"ListenPortAbove65535", {"--listen", "localhost:65536"}},
                    refused_case{"ListenAndDevice",
                                 {"--listen", "localhost:0", "--device", "/dev/ttyS0"}}),
    case_name());

}  // namespace
