#include "vault/ItemIndexParser.h"

#include "vault/HexDigit.h"
#include "vault/JsonParser.h"
#include "vault/StringArena.h"
#include "vault/TextScan.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <locale.h>
#include <simdjson.h>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ondemand = simdjson::ondemand;

static_assert(ItemIndexParser::kPadding >= simdjson::SIMDJSON_PADDING);

// The UTF-16 unit of the \u escape whose four digits start at `digits`, or -1.
long escapedUnit(std::string_view text, std::size_t digits) {
    if (digits + 4 > text.size()) {
        return -1;
    }
    long unit = 0;
    for (std::size_t at = digits; at < digits + 4; ++at) {
        const int digit = hexDigitValue(text[at]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

// Whether every \u escape of a surrogate is a high one followed at once by an escaped low one.
// simdjson 3.0 lets a lone low surrogate through (as bytes that are no UTF-8) and does not check
// the second half of a pair; JSON's own rules, which nlohmann follows, refuse both. Backslashes
// stand only inside strings in well-formed text, so the escapes are read from the places of all
// the text's backslashes, in order; text that is not well-formed is refused by the parser anyway.
bool surrogatesPaired(std::string_view text, const std::vector<std::uint32_t>& backslashes) {
    std::size_t at = 0;
    for (const std::uint32_t place : backslashes) {
        // The second backslash of an escaped backslash: the escape before it took it.
        if (place < at) {
            continue;
        }
        at = place;
        if (at + 1 >= text.size()) {
            return true;
        }
        if (text[at + 1] != 'u') {
            at += 2; // the escaped character, a backslash or a quote among them
            continue;
        }
        const long unit = escapedUnit(text, at + 2);
        at += 6;
        // An escape without its four hex digits is no JSON either.
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) {
            return false;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long low = at + 1 < text.size() && text[at] == '\\' && text[at + 1] == 'u'
                                 ? escapedUnit(text, at + 2)
                                 : -1;
            if (low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            at += 6;
        }
    }
    return true;
}

// Whether `token` (a scalar as it stands in the text, maybe followed by white space) is a JSON
// number that is finite as a double: the grammar of RFC 8259, then strtod in the C locale, as
// nlohmann reads numbers. Only for the numbers simdjson refuses, which are rare.
bool finiteNumber(std::string_view token) {
    const std::size_t end = token.find_first_of(" \t\n\r");
    token = token.substr(0, end);
    std::size_t at = 0;
    const auto digits = [&token, &at] {
        const std::size_t from = at;
        while (at < token.size() && token[at] >= '0' && token[at] <= '9') {
            ++at;
        }
        return at - from;
    };
    if (at < token.size() && token[at] == '-') {
        ++at;
    }
    if (at < token.size() && token[at] == '0') {
        ++at;
    } else if (digits() == 0) {
        return false;
    }
    if (at < token.size() && token[at] == '.') {
        ++at;
        if (digits() == 0) {
            return false;
        }
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return false;
        }
    }
    if (at != token.size()) {
        return false;
    }
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    if (cLocale == locale_t{}) {
        return false;
    }
    const std::string text(token);
    return std::isfinite(::strtod_l(text.c_str(), nullptr, cLocale));
}

constexpr std::size_t kFolderElement = 5;
constexpr std::size_t kTrashedElement = 7;

// Reads the rows of one index text. A string without an escape is a view into the text itself:
// it has nothing to unescape, and its bytes were checked with the whole text (UTF-8, no raw
// control character) before the first value was read. A string that a row hands over and that
// has an escape is unescaped into `kept`; any other string with an escape is unescaped there too,
// only to check its escapes, and not kept.
class IndexReader {
public:
    IndexReader(const ondemand::parser& parser, std::string_view text,
                const std::vector<std::uint32_t>& backslashes, StringArena& kept)
        : m_parser(parser), m_text(text), m_backslashes(backslashes), m_kept(kept) {}

    // One element of the top-level array (depth 2 if it is a container).
    bool readRow(ondemand::value value, ItemIndexParser::Row& row);

private:
    enum class Use { Check, Keep };

    bool readString(ondemand::value& value, std::string_view& text, Use use);
    // Reads one value whole, so that on-demand checks every part of it (on-demand checks only
    // what is read). `depth` counts the containers around the value, this one included if it
    // is one.
    bool readValue(ondemand::value value, std::size_t depth);
    bool readArray(ondemand::array array, std::size_t depth);
    bool readObject(ondemand::object object, std::size_t depth);

    // Whether the text holds a backslash in [from, to). Strings are asked about in the order
    // they stand in, so one cursor moving forward over the backslashes serves them all.
    bool escapeWithin(std::size_t from, std::size_t to) {
        while (m_next < m_backslashes.size() && m_backslashes[m_next] < from) {
            ++m_next;
        }
        return m_next < m_backslashes.size() && m_backslashes[m_next] < to;
    }

    const ondemand::parser& m_parser;
    std::string_view m_text;
    const std::vector<std::uint32_t>& m_backslashes;
    StringArena& m_kept;
    std::size_t m_next = 0;
};

bool IndexReader::readString(ondemand::value& value, std::string_view& text, Use use) {
    // The string's token runs from its opening quote to the next token, white space included.
    // Taking the raw string moves past the value, as the reading of any value must: a value left
    // unread would be skipped over without the checks of what follows it.
    const std::string_view token = value.raw_json_token();
    ondemand::raw_json_string raw;
    if (value.get_raw_json_string().get(raw) != simdjson::SUCCESS) {
        return false;
    }
    const std::size_t close = token.find_last_of('"');
    if (close != std::string_view::npos && close > 0) {
        const auto from = static_cast<std::size_t>(token.data() - m_text.data()) + 1;
        if (!escapeWithin(from, from + close - 1)) {
            text = token.substr(1, close - 1);
            return true;
        }
    }
    // Unescaping never lengthens a string; the unescaper writes in blocks past its end. A string
    // only checked is written into room that the next string reuses.
    auto* room =
        reinterpret_cast<std::uint8_t*>(m_kept.room(token.size(), simdjson::SIMDJSON_PADDING));
    auto* end = room;
    if (m_parser.unescape(raw, end).get(text) != simdjson::SUCCESS) {
        return false;
    }
    if (use == Use::Keep) {
        text = m_kept.commit(static_cast<std::size_t>(end - room));
    }
    return true;
}

bool IndexReader::readArray(ondemand::array array, std::size_t depth) {
    for (auto element : array) {
        ondemand::value value;
        if (element.get(value) != simdjson::SUCCESS || !readValue(value, depth + 1)) {
            return false;
        }
    }
    return true;
}

bool IndexReader::readObject(ondemand::object object, std::size_t depth) {
    for (auto member : object) {
        ondemand::field field;
        std::string_view key;
        if (std::move(member).get(field) != simdjson::SUCCESS ||
            field.unescaped_key().get(key) != simdjson::SUCCESS ||
            !readValue(field.value(), depth + 1)) {
            return false;
        }
    }
    return true;
}

bool IndexReader::readValue(ondemand::value value, std::size_t depth) {
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) {
        return false;
    }
    switch (type) {
    case ondemand::json_type::array: {
        ondemand::array array;
        return depth <= JsonParser::kMaxDepth &&
               value.get_array().get(array) == simdjson::SUCCESS && readArray(array, depth);
    }
    case ondemand::json_type::object: {
        ondemand::object object;
        return depth <= JsonParser::kMaxDepth &&
               value.get_object().get(object) == simdjson::SUCCESS && readObject(object, depth);
    }
    case ondemand::json_type::string: {
        std::string_view text;
        return readString(value, text, Use::Check);
    }
    case ondemand::json_type::number: {
        // As a double: any number nlohmann accepts is finite as one, a larger one is refused by
        // both. simdjson also refuses an exponent too long for it, which may still be a finite
        // number (a zero, or one that underflows to zero).
        double number = 0;
        if (value.get_double().get(number) == simdjson::SUCCESS) {
            return true;
        }
        return finiteNumber(value.raw_json_token());
    }
    case ondemand::json_type::boolean: {
        bool flag = false;
        return value.get_bool().get(flag) == simdjson::SUCCESS;
    }
    case ondemand::json_type::null: {
        bool isNull = false;
        return value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
    }
    }
    return false;
}

bool IndexReader::readRow(ondemand::value value, ItemIndexParser::Row& row) {
    row.fourStrings = false;
    row.folder = {};
    row.trashed = false;
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) {
        return false;
    }
    if (type != ondemand::json_type::array) {
        return readValue(value, 2);
    }
    ondemand::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        return false;
    }
    std::size_t index = 0;
    bool strings = true;
    for (auto element : array) {
        ondemand::value field;
        if (element.get(field) != simdjson::SUCCESS) {
            return false;
        }
        const bool handedOver =
            index < row.strings.size() || index == kFolderElement || index == kTrashedElement;
        ondemand::json_type fieldType;
        if (!handedOver || field.type().get(fieldType) != simdjson::SUCCESS ||
            fieldType != ondemand::json_type::string) {
            strings = strings && index >= row.strings.size();
            if (!readValue(field, 3)) {
                return false;
            }
        } else if (index < row.strings.size()) {
            if (!readString(field, row.strings[index], Use::Keep)) {
                return false;
            }
        } else {
            std::string_view text;
            if (!readString(field, text, index == kFolderElement ? Use::Keep : Use::Check)) {
                return false;
            }
            if (index == kFolderElement) {
                row.folder = text;
            } else {
                row.trashed = text == "Y";
            }
        }
        ++index;
    }
    row.fourStrings = strings && index >= row.strings.size();
    return true;
}

bool parseRows(std::string_view text, std::size_t allocated,
               const ItemIndexParser::RowHandler& handler, StringArena& kept) {
    // The places of the backslashes are kept in 32 bits.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const TextScan scan = TextScan::of(text);
    // A raw NUL is never valid JSON, and the text's other reader stops at it.
    if (scan.hasNul || !surrogatesPaired(text, scan.backslashes)) {
        return false;
    }
    const std::string_view whole = text;
    // One byte order mark at the very start is tolerated, as the other reader does.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark)) {
        text.remove_prefix(byteOrderMark.size());
        allocated -= byteOrderMark.size();
    }
    ondemand::parser parser;
    ondemand::document document;
    ondemand::array array;
    if (parser.iterate(text.data(), text.size(), allocated).get(document) != simdjson::SUCCESS ||
        document.get_array().get(array) != simdjson::SUCCESS) {
        return false;
    }
    IndexReader reader(parser, whole, scan.backslashes, kept);
    ItemIndexParser::Row row;
    for (auto element : array) {
        ondemand::value value;
        if (element.get(value) != simdjson::SUCCESS || !reader.readRow(value, row)) {
            return false;
        }
        handler(row);
    }
    // Nothing may follow the array: past its end there is no location left.
    const char* after = nullptr;
    return document.current_location().get(after) == simdjson::OUT_OF_BOUNDS;
}

} // namespace

bool ItemIndexParser::parsePadded(std::string_view text, const RowHandler& row,
                                  StringArena* unescaped) {
    try {
        StringArena own;
        return parseRows(text, text.size() + kPadding, row, unescaped ? *unescaped : own);
    } catch (const std::exception&) {
        return false;
    }
}

bool ItemIndexParser::parse(std::string_view text, const RowHandler& row) {
    try {
        const simdjson::padded_string padded(text);
        StringArena unescaped;
        return parseRows(padded, padded.size() + simdjson::SIMDJSON_PADDING, row, unescaped);
    } catch (const std::exception&) {
        return false;
    }
}
