/*
 * Feeds JSON text to the parser and its helpers and checks both what is accepted and how refusals
 * read. The refusal cases are a table run through one parameterised test, which also requires that
 * the output value stays as it was and that the message stays short. Further tests cover the
 * nesting limit, key order, large documents, conversion to float, and the shortening of values
 * quoted in messages. The last one writes to a temporary directory to check which kinds of file
 * can be read.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/JsonText.h"

namespace {

// The text is a std::string so that it can carry NUL bytes, and every fragment has to occur in the
// message.
struct RefusedText {
    const char* name;
    std::string text;
    std::vector<std::string> fragments;
};

class JsonTextRefusal : public ::testing::TestWithParam<RefusedText> {};

TEST_P(JsonTextRefusal, IsRefusedWithWhereAndWhatAndNoException) {
    // A recognisable start value shows whether a failed parse wrote to its output.
    Json out = "untouched";
    std::string error;
    EXPECT_FALSE(JsonText::Parse(GetParam().text, "f.json", out, error));
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    EXPECT_EQ(out, "untouched");
}

// Texts with a NUL byte pass their length explicitly, because building a string from a bare
// literal would stop at that byte. In the nested arrays the bracket in column 257 is the first one
// past 256 levels. The two inputs with runs of 1 << 20 characters check that a message does not
// repeat the token it complains about. Names must be plain letters and digits, as GoogleTest
// builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonTextRefusal,
    ::testing::Values(
        RefusedText{"Syntax", "{\"a\": 1,\n \"b\" 2}", {"f.json:2:6:", "missing comma"}},
        RefusedText{"PastDouble", "[1, 1e400]", {"f.json:1:", "number overflow", "too large"}},
        RefusedText{"PastNegativeDouble", "{\"a\": -1e400}", {"number overflow"}},
        RefusedText{"DuplicateKey", "{\"a\": {\"b\": 1, \"b\": 2}}", {"\"b\" appears twice"}},
        RefusedText{"NestedArrays",
                    std::string(100000, '[') + std::string(100000, ']'),
                    {"f.json:1:257:", "nested more than 256 levels"}},
        RefusedText{"NestedObjects",
                    [] {
                        std::string text;
                        for (int i = 0; i < 5000; ++i) {
                            // One more object is opened per round, each as the value of the key
                            // "a" in the one before. The lambda is called on the spot, so the
                            // table holds the finished text.
                            text += "{\"a\": ";
                        }
                        return text + "1" + std::string(5000, '}');
                    }(),
                    {"nested more than 256"}},
        // Nothing may follow the document but whitespace; a NUL byte ends nothing.
        RefusedText{"NulAfterNumber",
                    std::string("123\0", 4),
                    {"f.json:1:4:", "NUL byte at byte offset 3"}},
        RefusedText{"NulAfterArray", std::string("[1]\0", 4), {"byte offset 3"}},
        RefusedText{
            "NulBeforeASecondDocument", std::string("{\"a\":1}\0{\"b\":2}", 16), {"byte offset 7"}},
        RefusedText{"NulFirst", std::string("\0{}", 3), {"f.json:1:1:", "byte offset 0"}},
        RefusedText{"NulInAString", std::string("[\"a\0b\"]", 7), {"byte offset 3"}},
        RefusedText{"NulAfterALine", std::string("{}\n\0junk", 7), {"f.json:2:1:"}},
        RefusedText{"SecondDocument", "{\"a\": 1} {\"b\": 2}", {"f.json:1:", "end of input"}},
        RefusedText{"TrailingWord", "[1] junk", {"f.json:1:", "end of input"}},
        RefusedText{"HugeToken", "[" + std::string(1 << 20, '7') + "x]", {"f.json:1:"}},
        RefusedText{
            "HugeDuplicateKey",
            "{\"" + std::string(1 << 20, 'k') + "\": 1, \"" + std::string(1 << 20, 'k') + "\": 2}",
            {"appears twice"}}),
    [](const ::testing::TestParamInfo<RefusedText>& info) { return info.param.name; });

TEST(JsonTextTest, NestingUpToTheLimitAndBracketsInTextAreAccepted) {
    Json out;
    std::string error;
    const int depth = JsonText::kMaxDepth;
    EXPECT_TRUE(JsonText::Parse(std::string(depth, '[') + std::string(depth, ']'), "f", out, error))
        << error;
    // The brackets stand inside a string and must not count as nesting. The escaped quote must not
    // end that string either, or the brace after it would be taken as structure.
    EXPECT_TRUE(JsonText::Parse("[\"" + std::string(1000, '[') + "\\\"{\"]", "f", out, error))
        << error;
}

TEST(JsonTextTest, KeysKeepTheirOrderAndDuplicatesCanBeKeptForTheCallerToJudge) {
    Json out;
    std::string error;
    ASSERT_TRUE(
        JsonText::Parse(R"({"b": 1, "a": 2, "b": 3})", "f", out, error, JsonText::Duplicates::KEEP))
        << error;
    std::vector<std::string> keys;
    // Walking the items shows both entries for "b" in the order written, where a sorted map would
    // hold one.
    for (const auto& [key, value] : out.items()) {
        keys.push_back(key + "=" + value.dump());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b=1", "a=2", "b=3"}));
    EXPECT_EQ(out["a"], 2);
}

// Builds 20000 array entries and 20000 keys in one object. The comparison goes through a type that
// sorts its keys, so it proves equal content and says nothing about order.
TEST(JsonTextTest, ManyEventsAndKeysParseToTheSameDocument) {
    std::string text = "{\"events\": [";
    for (int i = 0; i < 20000; ++i) {
        text += (i == 0 ? "" : ",") + std::string("{\"frame\": ") + std::to_string(i) + "}";
    }
    text += "], \"keys\": {";
    for (int i = 0; i < 20000; ++i) {
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\": " + std::to_string(i);
    }
    text += "}}";
    Json out;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(text, "f", out, error)) << error;
    // The library's own map-backed parser as the reference (its ordered one is the slow one).
    EXPECT_EQ(nlohmann::json::parse(out.dump()), nlohmann::json::parse(text));
    EXPECT_EQ(out["keys"].begin().key(), "k0");
}

struct FloatCase {
    const char* text;
    bool fits;
    float value;
};

TEST(JsonTextTest, ToFloatRefusesWhatAFloatCannotHold) {
    // The largest unsigned 64-bit integer is accepted although a float can only hold it rounded.
    // Too small is fine as well, 1e-50 becoming 0, but 1e39 is past the float maximum of about
    // 3.4e38 and is refused. A number in quotes stays text.
    const std::vector<FloatCase> cases = {
        {"1.5", true, 1.5f},
        {"-2", true, -2.0f},
        {"18446744073709551615", true, 18446744073709551615.0f},
        {"3.4028235e+38", true, std::numeric_limits<float>::max()},
        {"-3.4028235e+38", true, -std::numeric_limits<float>::max()},
        {"1e-50", true, 0.0f},
        {"1e39", false, 0.0f},
        {"-1e39", false, 0.0f},
        {"1e300", false, 0.0f},
        {"\"1\"", false, 0.0f},
        {"null", false, 0.0f},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        float value = 0.0f;
        EXPECT_EQ(JsonText::ToFloat(Json::parse(c.text), value), c.fits);
        if (c.fits) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(JsonTextTest, DescriptionsAndQuotesStayShortWhateverTheValue) {
    EXPECT_EQ(JsonText::Describe(Json::parse("[1, 2]")), "[1, 2]");
    EXPECT_EQ(JsonText::Describe(Json("fast")), "\"fast\"");
    // Only the outermost array is counted, so 200 nested levels read as one value.
    EXPECT_EQ(JsonText::Describe(Json::parse(std::string(200, '[') + std::string(200, ']'))),
              "an array of 1 value");
    Json many = Json::array();
    for (int i = 0; i < 100000; ++i) {
        many.push_back(i);
    }
    EXPECT_EQ(JsonText::Describe(many), "an array of 100000 values");
    EXPECT_LE(JsonText::Describe(Json(std::string(1 << 20, 'x'))).size(), 42u);
    // The limit of 10 includes the three dots but not the quotes, which leaves seven characters.
    EXPECT_EQ(JsonText::Quote(std::string(1 << 20, 'x'), 10), "\"xxxxxxx...\"");
    // Cut where a character of several bytes would be split: the whole character goes, so the
    // message is still text (found by the input-script fuzz target, which a split made throw).
    const std::string accents = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // five é
    // Six bytes less three for the dots leave three, one whole character and half of the next; the
    // half is dropped. With seven, four bytes remain and two characters fit.
    EXPECT_EQ(JsonText::Cut(accents, 6), "\xC3\xA9...");
    EXPECT_EQ(JsonText::Cut(accents, 7), "\xC3\xA9\xC3\xA9...");
    const Json wide = Json::array({std::string(30, 'i') + accents + accents, accents});
    // The library's dump throws on invalid UTF-8, so it serves as the check that no character was
    // split.
    EXPECT_NO_THROW(Json(JsonText::Describe(wide)).dump());
    EXPECT_NO_THROW(Json(JsonText::Describe(Json(std::string(39, 'i') + accents))).dump());
    // Nothing is suggested when every candidate is too far off; "sped" is one letter away from
    // "speed".
    EXPECT_EQ(JsonText::Closest(std::string(1 << 20, 's'), {"speed", "sssss"}), "");
    EXPECT_EQ(JsonText::Closest("sped", {"speed", "count"}), "speed");
}

TEST(JsonTextTest, OnlyRegularFilesAreRead) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("stairblade-jsontext-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "pipe.json").string();
    // Nobody opens the writing end of this pipe, so an ordinary blocking open for reading would
    // wait without end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    std::string error;
    ::alarm(20);  // a regression waits for a writer forever; end the test instead
    EXPECT_FALSE(JsonText::ReadFile(fifo, text, error));
    ::alarm(0);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(JsonText::ReadFile(dir.string(), text, error));
    EXPECT_FALSE(JsonText::ReadFile((dir / "missing.json").string(), text, error));
    EXPECT_NE(error.find("does the file exist"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
