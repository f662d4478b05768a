// Cutting the word image into blocks: at most 16 words, consecutive addresses, image order.
#include "protocol/block.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/word_image.h"
#include "tests/support/case_names.h"
#include "tests/support/program_state.h"

namespace {

struct block_span {
    uint16_t start;
    uint16_t last;
    uint8_t byte_count;

    bool operator==(const block_span& o) const {
        return start == o.start && last == o.last && byte_count == o.byte_count;
    }
};

void PrintTo(const block_span& b, std::ostream* os) {
    *os << std::hex << "0x" << b.start << "-0x" << b.last << " N=" << std::dec << int(b.byte_count);
}

std::vector<uint16_t> run(uint16_t first, uint16_t last) {
    std::vector<uint16_t> out;
    for (uint32_t a = first; a <= last; a++)
        out.push_back(static_cast<uint16_t>(a));
    return out;
}

struct block_case {
    const char* name;
    std::vector<uint16_t> addresses;  // the image's word addresses, in image order
    std::vector<block_span> blocks;
};

void PrintTo(const block_case& c, std::ostream* os) {
    *os << c.name;
}

class FormBlockTest : public testing::TestWithParam<block_case> {
  protected:
    void SetUp() override { reset_program_state(); }
};

TEST_P(FormBlockTest, CutsTheImageInOrder) {
    const block_case& c = GetParam();
    for (uint16_t a : c.addresses) {
        word_image[word_count] = {a, 0x3F, static_cast<uint8_t>(word_count)};
        word_count++;
    }

    std::vector<block_span> got;
    uint16_t row = 0;
    while (row < word_count) {
        block b = {};
        uint16_t next = form_block(row, &b);
        ASSERT_GT(next, row);
        ASSERT_EQ(b.byte_count, 2 * (next - row)) << "one word per row taken";
        for (uint16_t r = row; r < next; r++) {
            EXPECT_EQ(b.data[2 * (r - row)], word_image[r].high);
            EXPECT_EQ(b.data[2 * (r - row) + 1], word_image[r].low);
        }
        got.push_back({b.start_address, b.last_address, b.byte_count});
        row = next;
    }
    EXPECT_EQ(got, c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Images, FormBlockTest,
    testing::Values(
        block_case{"Sixteen", run(0x0, 0xF), {{0x0, 0xF, 0x20}}},
        block_case{"Seventeen", run(0x0, 0x10), {{0x0, 0xF, 0x20}, {0x10, 0x10, 0x02}}},
        block_case{"UnalignedRun", run(0x5, 0x24), {{0x5, 0x14, 0x20}, {0x15, 0x24, 0x20}}},
        block_case{"Gap", {0x10, 0x107}, {{0x10, 0x10, 2}, {0x107, 0x107, 2}}},
        block_case{"RepeatedAddress", {0x1, 0x2, 0x2, 0x3}, {{0x1, 0x2, 4}, {0x2, 0x3, 4}}},
        block_case{"Descending", {0x5, 0x4, 0x3}, {{0x5, 0x5, 2}, {0x4, 0x4, 2}, {0x3, 0x3, 2}}},
        block_case{"RunsOutOfOrder", {0x3, 0x4, 0x1, 0x2}, {{0x3, 0x4, 4}, {0x1, 0x2, 4}}},
        block_case{"SixteenBitWrap", {0xFFFF, 0x0000}, {{0xFFFF, 0x0000, 4}}},
        block_case{"OneWord", {0x2007}, {{0x2007, 0x2007, 2}}}),
    case_name());

}  // namespace
