// The parts table (firmware/parts.def) against the firmware as gpasm builds it: the firmware takes
// a part's flash and EEPROM sizes and its family from gpasm's processor (bootloader.asm), the
// simulators take them from the table, and each part runs the firmware file of its image. So for
// every part of the table, the firmware assembled for its own processor must have the table's
// FLASH_WORDS, EEPROM_BYTES and A_PART (its listing's symbol table says), and must be word for
// word the shipped file that the part is said to run: one per memory size, for both families.
// And every shipped file's code fits the bootloader's region (BOOT_USED, its listing says).
#include "simulators/common/parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "firmware/memory_map.inc"
#include "tests/support/case_names.h"
#include "tests/support/hex_file.h"

// gtest shows a part by its name, in the test's name too, not by its bytes. Beside pic_part,
// where gtest looks for it.
void PrintTo(const pic_part& part, std::ostream* os) {
    *os << part.name;
}

namespace {

const std::string PARTS_DIR = HEXPUSH_FIRMWARE_PARTS;

// The value of symbol in the symbol table of gpasm's listing text ("NAME   0000VVVV", in hex);
// -1 when the listing has no such symbol.
long symbol_value(const std::string& listing, const std::string& symbol) {
    std::istringstream lines(listing);
    std::string line;
    bool in_table = false;
    while (std::getline(lines, line)) {
        if (line.rfind("SYMBOL TABLE", 0) == 0)
            in_table = true;
        std::istringstream fields(line);
        std::string name, value;
        if (in_table && fields >> name >> value && name == symbol)
            return std::stol(value, nullptr, 16);
    }
    return -1;
}

std::string text_of(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class part_firmware : public testing::TestWithParam<pic_part> {};

TEST_P(part_firmware, has_the_tables_memory_and_family_from_its_processor) {
    const pic_part& part = GetParam();
    const std::string listing = text_of(PARTS_DIR + "/" + part.name + ".lst");
    ASSERT_FALSE(listing.empty()) << part.name;
    EXPECT_EQ(symbol_value(listing, "FLASH_WORDS"), static_cast<long>(part.flash_words));
    EXPECT_EQ(symbol_value(listing, "EEPROM_BYTES"), static_cast<long>(part.eeprom_bytes));
    EXPECT_EQ(symbol_value(listing, "A_PART"), part.group_writes() ? 1 : 0);
}

TEST_P(part_firmware, is_the_file_of_its_image_word_for_word) {
    const pic_part& part = GetParam();
    const pic_part* image = pic_part_named(part.image);
    ASSERT_NE(image, nullptr) << part.image;
    // The image runs its own file, and has the memory of the parts that run it; one file serves
    // both families, which the firmware writes alike.
    EXPECT_STREQ(image->image, image->name);
    EXPECT_EQ(image->flash_words, part.flash_words);
    EXPECT_EQ(image->eeprom_bytes, part.eeprom_bytes);
    const word_map own = hex_file_words(PARTS_DIR + "/" + part.name + ".hex");
    ASSERT_FALSE(own.empty()) << part.name;
    EXPECT_EQ(own, hex_file_words(std::string(HEXPUSH_FIRMWARE_DIR) + "/hexpush-boot-" +
                                  part.image + "-20mhz-115200.hex"));
}

INSTANTIATE_TEST_SUITE_P(parts, part_firmware, testing::ValuesIn(PIC_PARTS), case_name());

// Each shipped file's listing (in listings/ beside the files) says how many of the region's
// BOOT_WORDS its code takes; none may take more, whatever its chip, clock, speed or brown-out
// setting.
TEST(shipped_firmware, every_file_fits_the_region) {
    const std::filesystem::path listings = std::filesystem::path(HEXPUSH_FIRMWARE_DIR) / "listings";
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(listings)) {
        if (entry.path().extension() != ".lst")
            continue;
        files++;
        const long used = symbol_value(text_of(entry.path().string()), "BOOT_USED");
        EXPECT_GT(used, 0) << entry.path().filename();
        EXPECT_LE(used, BOOT_WORDS) << entry.path().filename();
    }
    EXPECT_GT(files, 0u) << listings;
}

}  // namespace
