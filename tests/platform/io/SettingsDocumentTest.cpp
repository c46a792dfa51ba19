/*
 * Compares two ways of writing the settings as JSON: SerializeInto, which fills a string the
 * caller already has, and Serialize, which returns a new one. Each case feeds the same values to
 * both.
 */
#include "platform/io/SettingsDocument.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

struct DocumentCase {
    const char* name;
    SettingsStore::Values values;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

// The text written into kept room is, byte for byte, the JSON library's document.
TEST_P(SettingsDocumentTest, TheDocumentWrittenIntoKeptRoomIsTheLibrarysOwn) {
    // The string starts with other text, so a writer that appended, or left an old tail behind a
    // shorter document such as Empty's, would fail.
    std::string text = "left over from a longer save before";
    SettingsDocument::SerializeInto(GetParam().values, text);
    EXPECT_EQ(text, SettingsDocument::Serialize(GetParam().values));
}

// The ends of int have the longest digits, and kLeast has no positive counterpart in int, so
// negating it would overflow.
constexpr int kMost = std::numeric_limits<int>::max();
constexpr int kLeast = std::numeric_limits<int>::min();

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsDocumentTest,
    ::testing::Values(
        DocumentCase{"Empty", {}}, DocumentCase{"OneCount", {{{"tutorialSpins", 2}}, {}}},
        DocumentCase{"AClear",
                     {{{"coins", 120}, {"levelNumber", 4}, {"tutorialGoalThrows", 1}}, {}}},
        DocumentCase{"Extremes", {{{"a", kMost}, {"b", kLeast}, {"c", 0}, {"d", -7}}, {}}},
        DocumentCase{"QuotesAndBackslashes", {{{"say \"hi\"", 1}, {"back\\slash", 2}}, {}}},
        DocumentCase{"ControlCharacters", {{{"tab\there", 1}, {"line\nend", 2}}, {}}},
        DocumentCase{"NotAscii", {{{"caf\xc3\xa9", 1}, {"broken\xff", 2}}, {}}},
        DocumentCase{"Floats", {{{"coins", 3}}, {{"revivePercent", 0.4f}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
