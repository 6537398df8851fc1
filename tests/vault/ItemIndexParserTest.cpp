#include "agilekeychain/ItemIndexParser.h"

#include "vault/JsonParser.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A row as both readers see it: its four strings when it has them.
using Row = std::optional<std::vector<std::string>>;

Row rowOf(const nlohmann::json& element) {
    if (!element.is_array() || element.size() < 4) {
        return std::nullopt;
    }
    std::vector<std::string> strings;
    for (std::size_t index = 0; index < 4; ++index) {
        if (!element[index].is_string()) {
            return std::nullopt;
        }
        strings.push_back(element[index].get<std::string>());
    }
    return strings;
}

std::optional<std::vector<Row>> oracleRows(const std::string& text) {
    std::vector<Row> rows;
    if (!JsonParser::parseArrayElements(
            text, [&](nlohmann::json&& element) { rows.push_back(rowOf(element)); })) {
        return std::nullopt;
    }
    return rows;
}

// The three ways to read: a padded copy made by the parser, the caller's padded text, and the
// caller's padded text written over.
enum class Reading { Copy, Padded, InPlace };
constexpr Reading readings[] = {Reading::Copy, Reading::Padded, Reading::InPlace};

std::string nameOf(Reading reading) {
    return reading == Reading::Copy     ? " (copy)"
           : reading == Reading::Padded ? " (padded)"
                                        : " (in place)";
}

std::optional<std::vector<Row>> simdRows(const std::string& text, Reading reading) {
    // In place, the views must last as long as the text: they are read after the parse.
    std::vector<std::optional<std::array<std::string_view, 4>>> views;
    std::vector<Row> rows;
    const auto add = [&](const ItemIndexParser::Row& row) {
        if (reading == Reading::InPlace) {
            views.emplace_back(row.fourStrings ? std::optional(row.strings) : std::nullopt);
        } else if (row.fourStrings) {
            rows.emplace_back(std::vector<std::string>(row.strings.begin(), row.strings.end()));
        } else {
            rows.emplace_back(std::nullopt);
        }
    };
    std::string buffer = text + std::string(ItemIndexParser::kPadding, ' ');
    const std::span<char> padded(buffer.data(), text.size());
    const bool parsed =
        reading == Reading::Copy ? ItemIndexParser::parse(text, add)
        : reading == Reading::Padded
            ? ItemIndexParser::parsePadded(std::string_view(padded.data(), padded.size()), add)
            : ItemIndexParser::parseInPlace(padded, add);
    if (!parsed) {
        return std::nullopt;
    }
    for (const auto& row : views) {
        rows.emplace_back(row ? std::optional(std::vector<std::string>(row->begin(), row->end()))
                              : std::nullopt);
    }
    return rows;
}

std::string nested(std::size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Every text gets the answer of the nlohmann reader, the rows in the same order with the same
// strings: the rules of the index are that reader's.
TEST(ItemIndexParser, AcceptsAndRefusesWhatTheOtherReaderDoes) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string cases[] = {
        // Accepted, with rows of every shape.
        "[]",
        " \n\t[ ]\r\n",
        R"([["id","type","title","https:\/\/x",1300000000,"",0,"N"],["b",[],{}]])",
        R"([["a","b","c","d"],["a","b","c"],["a","b","c",4],{"a":1},"s",1,null,true,false])",
        R"([["\u00e9\ud83d\ude00","\"q\"","\\","\u0000"],["a\/b","\b\f\n\r\t","",""]])",
        R"([["a","b","c","d",[[{"k":[1,-2.5e-3,18446744073709551616,1e-999]}]],{"k":1,"k":2}]])",
        "[\"\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80\",\"\x7F\"]",
        bom + R"([["a","b","c","d"]])",
        nested(JsonParser::kMaxDepth, "1"),
        "[" + std::string(400, '1') + "e-400]",
        // Exponents too long for simdjson: zero, or underflowing to zero, still numbers.
        R"([["a","b","c","d",0e99999999999999999999,1],["e","f","g","h",1e-30085413505300],2])",
        "[-1E-99999999999999999999 ,\n0.0e+000000000000000000000001]",
        // Refused: no array, or not JSON.
        "",
        "  ",
        "{}",
        "\"text\"",
        "42",
        "[1] [2]",
        "[1]]",
        "[1]x",
        "[[1,2]",
        "[1}",
        "[1,]",
        "[1 2]",
        R"([{"a" 1}])",
        R"([{"a":1,}])",
        // A string read without being copied must still be followed by what may follow it.
        R"(["a":1])",
        R"([["a","b":1,"c","d"]])",
        R"([["a","b","c","d","e":"f"]])",
        R"(["a" "b"])",
        R"([{"a":1},"b":2,"c":[[],{}]},"é"])",
        "[{1:2}]",
        // Numbers and literals.
        "[01]",
        "[-]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[+1]",
        "[1e999]",
        "[1e99999999999999999999]",
        "[01e-99999999999999999999]",
        "[1.e-99999999999999999999]",
        "[" + std::string(400, '9') + "]",
        "[tru]",
        "[truex]",
        "[nul]",
        "[nulll]",
        "[nan]",
        "[\f1]",
        // Strings: escapes, surrogates, control characters, UTF-8.
        R"(["\q"])",
        R"(["\u12"])",
        R"(["\u0)",
        R"(["\uD800\u)",
        R"([{"\x":1}])",
        R"(["\uDC00"])",
        R"(["\uD800"])",
        R"(["\uD800x"])",
        R"(["\uD800\u0041"])",
        R"(["\uD800\uE000"])",
        R"(["\\uDC00"])",
        "[\"a\tb\"]",
        "[\"a\x01\"]",
        "[\"\xFF\"]",
        "[\"\xC0\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"abc",
        // The NUL, depth and byte order mark rules.
        std::string("[1]\0", 4),
        std::string("[\"a\0b\"]", 7),
        nested(JsonParser::kMaxDepth + 1, "1"),
        std::string(100000, '['),
        bom + bom + "[]",
        " " + bom + "[]",
        "\xEF\xBB[]",
    };
    for (const auto& text : cases) {
        const auto expected = oracleRows(text);
        for (const Reading reading : readings) {
            EXPECT_EQ(simdRows(text, reading), expected) << text << nameOf(reading);
        }
    }
}

// The text is read sixteen bytes at a time: escapes, and the ends of strings, on either side of
// a block's edge and at the very end of the text.
TEST(ItemIndexParser, ReadsEscapesWhereverTheyFallInTheTextsBlocks) {
    for (std::size_t pad = 0; pad < 20; ++pad) {
        const std::string filler(pad, 'a');
        const std::string cases[] = {
            "[[\"" + filler + "\\/\",\"t\",\"x\",\"y\"]]",
            "[[\"" + filler + "\",\"\\/" + filler + "\",\"x\",\"\\n\"]]",
            "[[\"" + filler + "\\ud83d\\ude00\",\"t\",\"x\",\"y\"]]",
            "[[\"" + filler + "\\ud83d\",\"\\ude00\",\"x\",\"y\"]]",
            "[\"" + filler + "\\uDC00\"]",
            "[\"" + filler + "\\\\uDC00\"]",
            "[\"" + filler + "\\q\"]",
        };
        for (const auto& text : cases) {
            const auto expected = oracleRows(text);
            for (const Reading reading : readings) {
                EXPECT_EQ(simdRows(text, reading), expected) << text << nameOf(reading);
            }
        }
    }
}

TEST(ItemIndexParser, HandsOverTheRowsOneByOneAndAnEscapingExceptionIsAFailure) {
    std::size_t seen = 0;
    EXPECT_FALSE(ItemIndexParser::parse(R"([["a","b","c","d"],2,3])", [&](const auto& row) {
        ++seen;
        if (!row.fourStrings) {
            throw std::runtime_error("enough");
        }
    }));
    EXPECT_EQ(seen, 2U);

    // A fault found late: the earlier rows were handed over, the answer is still false.
    seen = 0;
    EXPECT_FALSE(ItemIndexParser::parse("[1,2,3,tru]", [&](const auto&) { ++seen; }));
    EXPECT_EQ(seen, 3U);
}

TEST(ItemIndexParser, KeepsTheFolderAndTheTrashMarkOfARow) {
    const struct {
        const char* row;
        std::string folder;
        bool trashed;
    } cases[] = {
        {R"(["a","t","x","",1,"F1",0,"Y"])", "F1", true},
        {R"(["a","t","x","",1,"F\u0031",0,"N"])", "F1", false},
        {R"(["a","t","x","",1,7,0,"y"])", "", false},
        {R"(["a","t","x","",1,"",0,true])", "", false},
        {R"(["a","t","x","",1,"F",0,"Y",["extra"]])", "F", true},
        {R"(["a","t","x",""])", "", false},
    };
    for (const auto& tested : cases) {
        std::string folder = "unset";
        bool trashed = !tested.trashed;
        const std::string text = std::string("[") + tested.row + "]";
        EXPECT_TRUE(ItemIndexParser::parse(text, [&](const ItemIndexParser::Row& row) {
            folder = std::string(row.folder);
            trashed = row.trashed;
        })) << tested.row;
        EXPECT_EQ(folder, tested.folder) << tested.row;
        EXPECT_EQ(trashed, tested.trashed) << tested.row;
    }
}

} // namespace
