/*
 * Compares the text that describePropertyList makes of JSON values with the expected notation. A
 * table of named cases drives one parameterized test that checks the complete output. Two further
 * tests generate nesting up to the depth limit and far beyond it, where the text is too long to
 * spell out, so they look for the marker and for single indented lines instead.
 */
#include "content/DictionaryDescription.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using nlohmann::json;

// The name becomes part of the test's name, so it must be unique within the table and keep to
// letters, digits and underscores.
struct DescriptionCase {
    std::string name;
    json value;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const DescriptionCase& description, std::ostream* out) {
    *out << description.name;
}

class DictionaryDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DictionaryDescriptionTest, RendersTheNotation) {
    EXPECT_EQ(describePropertyList(GetParam().value), GetParam().expected);
}

// A braced list becomes an object when each element is a pair that starts with a string, otherwise
// an array: {{"a", 1}} is a dictionary, {"a.b", "a-b"} an array. Keys sort by their bytes, so "10"
// precedes "9". Strings stay bare when made of ASCII letters, digits and underscores; the empty
// string is quoted. Binary data is grouped by four bytes, so five bytes give "<01ab00ff 10>". The
// explicit length of 18 keeps the NUL inside the control character string.
const DescriptionCase descriptionCases[] = {
    {"EmptyDictionary", json::object(), "{\n}"},
    {"EmptyArray", json::array(), "(\n)"},
    {"OneEntry", {{"a", 1}}, "{\n    a = 1;\n}"},
    {"NestedLevels",
     {{"b", {1, "two words", {{"c", true}}, json::array()}}, {"a", json::object()}},
     "{\n"
     "    a = {\n"
     "    };\n"
     "    b = (\n"
     "        1,\n"
     "        \"two words\",\n"
     "        {\n"
     "            c = 1;\n"
     "        },\n"
     "        (\n"
     "        )\n"
     "    );\n"
     "}"},
    {"ArrayOfArrays", json::array({json::array({1, 2}), json::array({3})}),
     "(\n    (\n        1,\n        2\n    ),\n    (\n        3\n    )\n)"},
    {"KeysInByteOrderAndQuotedLikeValues",
     {{"b", 0}, {"B", 0}, {"_", 0}, {"a b", 0}, {"\xC3\xA9", 0}, {"10", 0}, {"9", 0}, {"", 0}},
     "{\n"
     "    \"\" = 0;\n"
     "    10 = 0;\n"
     "    9 = 0;\n"
     "    B = 0;\n"
     "    _ = 0;\n"
     "    \"a b\" = 0;\n"
     "    b = 0;\n"
     "    \"\xC3\xA9\" = 0;\n"
     "}"},
    {"BareString", "abc_XYZ_123", "abc_XYZ_123"},
    {"EmptyString", "", "\"\""},
    {"PunctuationIsQuoted",
     {"a.b", "a-b", "a/b", "https://example.com", "a b"},
     "(\n    \"a.b\",\n    \"a-b\",\n    \"a/b\",\n    \"https://example.com\",\n    \"a b\"\n)"},
    {"EscapedCharacters", "say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
    {"ControlCharacters", std::string("l1\nl2\tt\r\a\b\f\v\x01\x1f\x7f|\0|", 18),
     R"("l1\nl2\tt\r\a\b\f\v\001\037\177|\000|")"},
    {"NonAsciiPassesThroughQuoted",
     {"東京", "Café Müller"},
     "(\n    \"東京\",\n    \"Café Müller\"\n)"},
    {"Integers",
     {0, -7, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max()},
     "(\n    0,\n    -7,\n    -9223372036854775808,\n    18446744073709551615\n)"},
    {"FloatsShortestRoundTrip",
     {1.5, 0.1, 2.0, -0.0, 1e300, 1e-7, 0.30000000000000004},
     "(\n    1.5,\n    0.1,\n    2,\n    -0,\n    1e+300,\n    1e-07,\n    0.30000000000000004\n)"},
    {"ParsedFloatText", json::parse("[12.50, 3e2]"), "(\n    12.5,\n    300\n)"},
    {"BooleansAndNull",
     {{"yes", true}, {"no", false}, {"nothing", nullptr}},
     "{\n    no = 0;\n    nothing = <null>;\n    yes = 1;\n}"},
    {"Binary", json::binary({0x01, 0xAB, 0x00, 0xFF, 0x10}), "<01ab00ff 10>"},
    {"LoginPayload",
     json::parse(R"({"fields":[{"designation":"username","name":"Email","value":"sam@example.com"}],
                      "URLs":[{"url":"https:\/\/example.com\/login"}]})"),
     "{\n"
     "    URLs = (\n"
     "        {\n"
     "            url = \"https://example.com/login\";\n"
     "        }\n"
     "    );\n"
     "    fields = (\n"
     "        {\n"
     "            designation = username;\n"
     "            name = Email;\n"
     "            value = \"sam@example.com\";\n"
     "        }\n"
     "    );\n"
     "}"},
};

INSTANTIATE_TEST_SUITE_P(Values, DictionaryDescriptionTest, ::testing::ValuesIn(descriptionCases),
                         [](const auto& test) { return test.param.name; });

// Builds `depth` nested containers, each holding the next (and a scalar, so that every level has
// an entry of its own).
json nested(std::size_t depth, bool dictionaries) {
    // The root counts as the first container and the loop adds depth - 1 more, so a depth of 3
    // without dictionaries gives [[[]]] with the innermost one empty.
    json root = dictionaries ? json::object() : json::array();
    // Points at the innermost container so far. It stays valid because a container gets its single
    // element before the pointer moves into it, and nothing is added to the outer ones afterwards.
    json* level = &root;
    for (std::size_t i = 1; i < depth; ++i) {
        if (dictionaries) {
            (*level)["n"] = json::object();
            level = &(*level)["n"];
        } else {
            level->push_back(json::array());
            level = &level->back();
        }
    }
    return root;
}

TEST(DictionaryDescriptionDepthTest, ContainersUpToTheLimitAreRenderedInFull) {
    const std::string text = describePropertyList(nested(propertyListDepthLimit, true));
    EXPECT_EQ(text.find(propertyListDepthMarker), std::string::npos);
    // The innermost dictionary, at level limit - 1, opens and closes on lines of its own.
    const std::string indent(4 * (propertyListDepthLimit - 1), ' ');
    // With a limit of 3, the innermost dictionary would be at level 2 and its "n" line inside
    // level 1, indented by 4 * 2 spaces.
    EXPECT_NE(text.find(indent + "n = {\n" + indent + "};\n"), std::string::npos);
}

TEST(DictionaryDescriptionDepthTest, DeeperLevelsBecomeAMarker) {
    for (const bool dictionaries : {true, false}) {
        const std::string text = describePropertyList(nested(100'000, dictionaries));
        // The marker stands where the first container past the limit would open: as an entry of
        // the deepest rendered level, one step further in than that level's own line. Dictionary
        // entries carry their key before it, array entries do not.
        const std::string marker = std::string(4 * propertyListDepthLimit, ' ') +
                                   (dictionaries ? "n = " : "") + propertyListDepthMarker;
        EXPECT_NE(text.find(marker), std::string::npos) << dictionaries;
        // The first and the last occurrence coincide, so the marker appears exactly once.
        EXPECT_EQ(text.find(propertyListDepthMarker), text.rfind(propertyListDepthMarker));
        // Rendering 100,000 levels would take at least one opening bracket for each, so a shorter
        // text proves that the descent stopped.
        EXPECT_LT(text.size(), 100'000U);
        // The levels around the marker must still be closed, down to the outermost bracket.
        EXPECT_EQ(text.back(), dictionaries ? '}' : ')');
    }
    // Parsed text nests the same way.
    const std::string deepText = std::string(100'000, '[') + std::string(100'000, ']');
    const json parsed = json::parse(deepText);
    EXPECT_NE(describePropertyList(parsed).find(propertyListDepthMarker), std::string::npos);
}

} // namespace
