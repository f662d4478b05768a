// The bootloader's files as they ship: one for each firmware chip (each image of the parts
// table), clock, speed and brown-out setting, each with the configuration word that
// docs/firmware.md gives for it. The word is what a device programmer burns with the
// bootloader, and the chip keeps it for every program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"

namespace {

using case_printer::operator<<;

struct file_case {
    std::string name;  // the file's name, less hexpush-boot- and .hex
    uint16_t configuration;
};

// HS oscillator (XT at 4 MHz), watchdog off, power-up timer on, brown-out reset on (off in the
// -bor-off files), no low-voltage programming, no code or data protection, self-write allowed,
// debugger off: the same word in both families, whose WRT bits differ in meaning.
std::vector<file_case> shipped_files() {
    std::vector<file_case> files;
    std::vector<std::string> names;
    for (const pic_part& part : PIC_PARTS) {
        const std::string chip = part.name;
        if (part.image != chip)
            continue;  // a 28-pin part, which runs the files of its 40-pin partner
        for (const char* baud : {"9600", "19200", "38400", "57600", "115200"})
            names.push_back(chip + "-20mhz-" + baud);
        for (const char* baud : {"9600", "19200"}) {
            names.push_back(chip + "-4mhz-" + baud);
            names.push_back(chip + "-4mhz-" + baud + "-bor-off");
        }
    }
    for (const std::string& name : names) {
        const bool crystal_4mhz = name.find("-4mhz-") != std::string::npos;
        const bool bor_off = name.find("-bor-off") != std::string::npos;
        uint16_t word = crystal_4mhz ? 0x3F71 : 0x3F72;
        if (bor_off)
            word &= static_cast<uint16_t>(~0x0040);  // BODEN
        files.push_back({name, word});
    }
    return files;
}

class shipped : public testing::TestWithParam<file_case> {};

TEST_P(shipped, file_has_its_configuration_word) {
    const std::string path =
        std::string(HEXPUSH_FIRMWARE_DIR) + "/hexpush-boot-" + GetParam().name + ".hex";
    const word_map words = hex_file_words(path);
    ASSERT_FALSE(words.empty()) << path;
    const auto config = words.find(CONFIG_ADDRESS);
    ASSERT_NE(config, words.end()) << path;
    EXPECT_EQ(config->second, GetParam().configuration) << std::hex << path;
    // Code protection covers no word of it: CP1:CP0 (the 16F87x) and CP (the A parts) are 1.
    EXPECT_EQ(config->second & 0x3030, 0x3030) << path;
}

INSTANTIATE_TEST_SUITE_P(files, shipped, testing::ValuesIn(shipped_files()),
                         [](const testing::TestParamInfo<file_case>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

}  // namespace
