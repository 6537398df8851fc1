#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

// Reads the item index (contents.js: a JSON array with one row per item) with simdjson's
// on-demand parser, row by row, and hands over the four leading strings of each row without
// building any JSON value. It accepts exactly the texts JsonParser::parseArrayElements accepts
// (the same NUL, depth, UTF-8, escape and number rules, a byte order mark at the start only) and
// refuses all others: every value of the text is read, not only the strings that are kept.
class ItemIndexParser {
public:
    // Bytes that must be readable after the text for parsePadded: the parser reads ahead in
    // blocks. FileReader::readAll leaves them when asked.
    static constexpr std::size_t kPadding = 64;

    // One element of the top-level array. `fourStrings` says whether it is an array whose first
    // four elements are strings; `strings` then holds them, unescaped. A string without an escape
    // is a view into the text itself, lasting as long as the text; one with an escape lasts until
    // the parse ends, or, from parseInPlace, as long as the text.
    struct Row {
        bool fourStrings = false;
        std::array<std::string_view, 4> strings;
        // Element 5 when it is a string (the folder the item is filed in), else empty.
        std::string_view folder;
        // Whether element 7 is the string "Y" (the item is in the trash).
        bool trashed = false;
    };
    using RowHandler = std::function<void(const Row&)>;

    ItemIndexParser() = delete;

    // `text` must be followed by kPadding readable bytes (their values do not matter). True
    // when the text is a well-formed array; the rows handed over before a fault was found are
    // then to be discarded. An exception from `row` counts as a failure too.
    static bool parsePadded(std::string_view text, const RowHandler& row);
    // The same over text it may write to: a string with an escape is unescaped over its own
    // bytes in the text (the parser has gone past them), so that every view handed over lasts
    // as long as the text, and no string is copied elsewhere. The text is no JSON afterwards.
    static bool parseInPlace(std::span<char> text, const RowHandler& row);
    // The same for text without padding: parses a padded copy, so no view outlasts the handler.
    static bool parse(std::string_view text, const RowHandler& row);
};
