#include "vault/JsonParser.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string nested(std::size_t depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(JsonParser, AcceptsAnyTopLevelValue) {
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"{\"a\":[1,2]}", {{"a", {1, 2}}}},
        {"[]", nlohmann::json::array()},
        {"42", 42},
        {" \"text\" ", "text"},
        {"true", true},
        {"null", nullptr},
        {"{\"url\":\"https:\\/\\/example.com\"}", {{"url", "https://example.com"}}},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = JsonParser::parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(JsonParser, RefusesWhatIsNotJson) {
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":1} trailing",
        "{'a':1}",
        "\"\xFF\"",
        // The parser library takes a NUL byte for the end of its input.
        std::string("{}\0", 3),
        std::string("{}\0garbage", 10),
        std::string("[\"a\0b\"]", 7),
        "// comment\n{}",
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(JsonParser::parse(text)) << text;
    }
}

TEST(JsonParser, RefusesDeepNestingWithoutCrashing) {
    constexpr std::size_t kHostileDepth = 100000;
    EXPECT_FALSE(JsonParser::parse(nested(kHostileDepth, "[", "", "]")));
    EXPECT_FALSE(JsonParser::parse(nested(kHostileDepth, "{\"a\":", "1", "}")));
    // Unclosed as well: refused before the parser sees it.
    EXPECT_FALSE(JsonParser::parse(nested(kHostileDepth, "[", "", "")));

    const auto deepest = JsonParser::parse(nested(JsonParser::kMaxDepth, "[", "", "]"));
    ASSERT_TRUE(deepest);
    // Copying and comparing recurse once per level; at the limit they must be harmless.
    const nlohmann::json copy = *deepest;
    EXPECT_EQ(copy, *deepest);
    EXPECT_FALSE(JsonParser::parse(nested(JsonParser::kMaxDepth + 1, "[", "", "]")));
}

TEST(JsonParser, BracketsInsideStringsDoNotCountAsNesting) {
    const std::string brackets(200000, '[');
    const auto inString = JsonParser::parse("[\"" + brackets + "\"]");
    ASSERT_TRUE(inString);
    EXPECT_EQ((*inString)[0].get<std::string>(), brackets);

    // An escaped quote does not end the string; an escaped backslash before a quote does.
    EXPECT_TRUE(JsonParser::parse("[\"\\\"" + brackets + "\"]"));
    EXPECT_TRUE(JsonParser::nestingWithin(R"(["\"[[["])", 1));
    EXPECT_FALSE(JsonParser::nestingWithin(R"(["\\"[[[]]]])", 3));
    EXPECT_TRUE(JsonParser::nestingWithin(R"(["\\"[[[]]]])", 4));
    // Three backslashes: an escaped backslash, then an escaped quote; the string goes on.
    EXPECT_TRUE(JsonParser::nestingWithin(R"(["\\\"[[["])", 1));
    EXPECT_TRUE(JsonParser::nestingWithin(R"(["\u005c"])", 1));
    // An unterminated string leaves the verdict to the parser.
    EXPECT_TRUE(JsonParser::nestingWithin(R"([" [[[[)", 1));
}

// Element by element, the result must be parse()'s: the same values, and a failure wherever
// parse() fails or its value is no array.
TEST(JsonParser, ArrayElementsAreWhatParseGives) {
    const std::string cases[] = {
        "[]",
        " [ ] ",
        R"(["a",1,-2,18446744073709551615,2.5,true,false,null])",
        R"([["id","type","title","https:\/\/x",1300000000,"",0,"N"],["b",[],{}]])",
        R"([{"a":{"b":[1,{"c":[]}]},"a":2,"d":[[[]],{}]},[[1,[2,[3]]],4]])",
        R"([{"k":1,"k":{"x":[1,2]}}])",
        R"(["\u00e9\u6771\ud83d\ude00"])",
        // What parse() refuses, or what is no array.
        "",
        "{}",
        R"({"a":[1]})",
        "42",
        "\"text\"",
        "null",
        "[1,]",
        "[1] [2]",
        "[1e999]",
        "[\"\xFF\"]",
        "[[1,2]",
        std::string("[1]\0", 4),
        std::string("[\"a\0b\"]", 7),
        nested(JsonParser::kMaxDepth, "[", "1", "]"),
        nested(JsonParser::kMaxDepth + 1, "[", "1", "]"),
    };
    for (const auto& text : cases) {
        const auto whole = JsonParser::parse(text);
        std::vector<nlohmann::json> elements;
        const bool parsed = JsonParser::parseArrayElements(
            text, [&](nlohmann::json&& element) { elements.push_back(std::move(element)); });
        ASSERT_EQ(parsed, whole && whole->is_array()) << text;
        if (parsed) {
            EXPECT_EQ(nlohmann::json(elements), *whole) << text;
        }
    }
}

TEST(JsonParser, ArrayElementsComeOneByOneAndAnEscapingExceptionIsAFailure) {
    std::size_t seen = 0;
    EXPECT_FALSE(JsonParser::parseArrayElements("[1,2,3]", [&](nlohmann::json&& element) {
        ++seen;
        if (element == 2) {
            throw std::runtime_error("enough");
        }
    }));
    EXPECT_EQ(seen, 2U);

    // A fault found late: the earlier elements were handed over, the answer is still false.
    seen = 0;
    EXPECT_FALSE(JsonParser::parseArrayElements("[1,2,3,", [&](nlohmann::json&&) { ++seen; }));
    EXPECT_EQ(seen, 3U);
}

} // namespace
