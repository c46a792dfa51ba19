/*
 * Checks two ways of writing a float as text: both must give the same short text for everyday
 * values, and the printing one must read back as the very same float at the extremes too.
 */
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/FloatText.h"

namespace {

struct ShortText {
    float value;
    const char* text;
};

class FloatTextShortest : public ::testing::TestWithParam<ShortText> {};

// Both ways give the short text a person would write, not the float's long binary expansion.
TEST_P(FloatTextShortest, IsTheShortTextBothWays) {
    EXPECT_EQ(FloatText::Shortest(GetParam().value), GetParam().text);
    EXPECT_EQ(FloatText::ShortestByPrinting(GetParam().value), GetParam().text);
}

// 0.1f + 0.2f lands on the float nearest 0.3 and so is written like it; a third needs eight digits
// to be told from its neighbours.
INSTANTIATE_TEST_SUITE_P(Cases, FloatTextShortest,
                         ::testing::Values(ShortText{0.4f, "0.4"}, ShortText{2.0f, "2"},
                                           ShortText{1.5f, "1.5"}, ShortText{-0.25f, "-0.25"},
                                           ShortText{0.1f + 0.2f, "0.3"},
                                           ShortText{1.0f / 3.0f, "0.33333334"},
                                           ShortText{0.0f, "0"}));

// Whatever the value, the printed text reads back as exactly the same float.
TEST(FloatTextTest, PrintedTextReadsBackExactly) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so the value really tested is 16777216.
    const float values[] = {std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            -123456.789f,
                            16777217.0f,
                            3.0e-7f,
                            std::nextafter(1.0f, 2.0f)};
    for (const float value : values) {
        const std::string text = FloatText::ShortestByPrinting(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // Needlessly long text would read back exactly as well, so the length is held to four
        // characters over the shortest.
        EXPECT_LE(text.size(), FloatText::Shortest(value).size() + 4) << text;
    }
}

}  // namespace
