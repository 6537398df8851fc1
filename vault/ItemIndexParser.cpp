#include "vault/ItemIndexParser.h"

#include "vault/HexDigit.h"
#include "vault/JsonParser.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <locale.h>
#include <simdjson.h>
#include <string>
#include <utility>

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
// stand only inside strings in well-formed text, so the escapes are read in a single pass over
// the whole text; text that is not well-formed is refused by the parser anyway.
bool surrogatesPaired(std::string_view text) {
    std::size_t at = 0;
    for (;;) {
        const void* found = std::memchr(text.data() + at, '\\', text.size() - at);
        if (found == nullptr) {
            return true;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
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

// Reads one value whole, so that on-demand checks every part of it (on-demand checks only what
// is read). `depth` counts the containers around the value, this one included if it is one.
bool readValue(ondemand::value value, std::size_t depth);

bool readArray(ondemand::array array, std::size_t depth) {
    for (auto element : array) {
        ondemand::value value;
        if (element.get(value) != simdjson::SUCCESS || !readValue(value, depth + 1)) {
            return false;
        }
    }
    return true;
}

bool readObject(ondemand::object object, std::size_t depth) {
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

bool readValue(ondemand::value value, std::size_t depth) {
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
        return value.get_string().get(text) == simdjson::SUCCESS;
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

// One element of the top-level array (depth 2 if it is a container).
constexpr std::size_t kFolderElement = 5;
constexpr std::size_t kTrashedElement = 7;

bool readRow(ondemand::value value, ItemIndexParser::Row& row) {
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
        if (index < row.strings.size()) {
            ondemand::json_type fieldType;
            if (field.type().get(fieldType) != simdjson::SUCCESS) {
                return false;
            }
            if (fieldType == ondemand::json_type::string) {
                if (field.get_string().get(row.strings[index]) != simdjson::SUCCESS) {
                    return false;
                }
            } else {
                strings = false;
                if (!readValue(field, 3)) {
                    return false;
                }
            }
        } else if (index == kFolderElement || index == kTrashedElement) {
            ondemand::json_type fieldType;
            if (field.type().get(fieldType) != simdjson::SUCCESS) {
                return false;
            }
            if (fieldType == ondemand::json_type::string) {
                std::string_view text;
                if (field.get_string().get(text) != simdjson::SUCCESS) {
                    return false;
                }
                if (index == kFolderElement) {
                    row.folder = text;
                } else {
                    row.trashed = text == "Y";
                }
            } else if (!readValue(field, 3)) {
                return false;
            }
        } else if (!readValue(field, 3)) {
            return false;
        }
        ++index;
    }
    row.fourStrings = strings && index >= row.strings.size();
    return true;
}

bool parseRows(std::string_view text, std::size_t allocated,
               const ItemIndexParser::RowHandler& handler) {
    // A raw NUL is never valid JSON, and the text's other reader stops at it.
    if (text.find('\0') != std::string_view::npos || !surrogatesPaired(text)) {
        return false;
    }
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
    ItemIndexParser::Row row;
    for (auto element : array) {
        ondemand::value value;
        if (element.get(value) != simdjson::SUCCESS || !readRow(value, row)) {
            return false;
        }
        handler(row);
    }
    // Nothing may follow the array: past its end there is no location left.
    const char* after = nullptr;
    return document.current_location().get(after) == simdjson::OUT_OF_BOUNDS;
}

} // namespace

bool ItemIndexParser::parsePadded(std::string_view text, const RowHandler& row) {
    try {
        return parseRows(text, text.size() + kPadding, row);
    } catch (const std::exception&) {
        return false;
    }
}

bool ItemIndexParser::parse(std::string_view text, const RowHandler& row) {
    try {
        const simdjson::padded_string padded(text);
        return parseRows(padded, padded.size() + simdjson::SIMDJSON_PADDING, row);
    } catch (const std::exception&) {
        return false;
    }
}
