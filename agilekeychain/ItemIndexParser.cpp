#include "agilekeychain/ItemIndexParser.h"

#include "agilekeychain/StringArena.h"
#include "agilekeychain/TextScan.h"
#include "vault/JsonParser.h"

#include <clocale>
#include <cmath>
#include <cstdint>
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
// it has nothing to unescape, and simdjson checked its bytes with the whole text (UTF-8, no raw
// control character) before the first value was read. A string that a row hands over and that
// has an escape is unescaped into `kept`, or, when the reader may write to the text, over its own
// bytes there, which the parser has gone past; any other string with an escape is unescaped into
// `kept` too, only to check its escapes, and not kept.
class IndexReader {
public:
    // `writable` is null, or the text parsed, writable; `text` is where it starts and
    // `textEnd` where it ends.
    IndexReader(const ondemand::parser& parser, StringArena& kept, char* writable, const char* text,
                const char* textEnd)
        : m_parser(parser), m_kept(kept), m_writable(writable), m_text(text), m_textEnd(textEnd) {}

    // One element of the top-level array (depth 2 if it is a container).
    bool readRow(ondemand::value value, ItemIndexParser::Row& row);

private:
    enum class Use { Check, Keep };

    // The length of the string whose bytes start at `body` (just after its opening quote) and
    // whether it has an escape; a length of npos when one of its escapes is refused (see
    // TextScan::escapedLength).
    struct Extent {
        std::size_t length;
        bool escaped;
    };
    Extent extentOf(const char* body) const;
    bool readString(ondemand::value& value, std::string_view& text, Use use);
    // A string with an escape, `length` bytes between its quotes.
    bool unescape(ondemand::raw_json_string raw, std::size_t length, std::string_view& text,
                  Use use);
    // Checks a member's key as readString checks a string.
    bool readKey(ondemand::field& field);
    // Reads one value whole, so that on-demand checks every part of it (on-demand checks only
    // what is read). `depth` counts the containers around the value, this one included if it
    // is one.
    bool readValue(ondemand::value value, std::size_t depth);
    bool readValue(ondemand::value value, ondemand::json_type type, std::size_t depth);
    bool readArray(ondemand::array array, std::size_t depth);
    bool readObject(ondemand::object object, std::size_t depth);

    const ondemand::parser& m_parser;
    StringArena& m_kept;
    char* m_writable;
    const char* m_text;
    const char* m_textEnd;
};

IndexReader::Extent IndexReader::extentOf(const char* body) const {
    const std::size_t plain = TextScan::plainLength(body);
    if (body[plain] == '"') {
        return {plain, false};
    }
    return {
        TextScan::escapedLength(std::string_view(body, static_cast<std::size_t>(m_textEnd - body))),
        true};
}

bool IndexReader::readString(ondemand::value& value, std::string_view& text, Use use) {
    // Taking the raw string moves past the value, as the reading of any value must: a value left
    // unread would be skipped over without the checks of what follows it.
    ondemand::raw_json_string raw;
    if (value.get_raw_json_string().get(raw) != simdjson::SUCCESS) {
        return false;
    }
    const Extent extent = extentOf(raw.raw());
    if (extent.length == std::string_view::npos) {
        return false;
    }
    if (!extent.escaped) {
        text = std::string_view(raw.raw(), extent.length);
        return true;
    }
    return unescape(raw, extent.length, text, use);
}

bool IndexReader::unescape(ondemand::raw_json_string raw, std::size_t length,
                           std::string_view& text, Use use) {
    // Unescaping never lengthens a string; the unescaper writes in blocks past its end. A string
    // only checked is written into room that the next string reuses.
    auto* room = reinterpret_cast<std::uint8_t*>(m_kept.room(length, simdjson::SIMDJSON_PADDING));
    auto* end = room;
    if (m_parser.unescape(raw, end).get(text) != simdjson::SUCCESS) {
        return false;
    }
    if (use == Use::Keep) {
        const auto unescaped = static_cast<std::size_t>(end - room);
        if (m_writable == nullptr) {
            text = m_kept.commit(unescaped);
        } else {
            // Never longer than the escaped string, so it fits between the quotes.
            char* own = m_writable + (raw.raw() - m_text);
            std::memcpy(own, room, unescaped);
            text = std::string_view(own, unescaped);
        }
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
        if (std::move(member).get(field) != simdjson::SUCCESS || !readKey(field) ||
            !readValue(field.value(), depth + 1)) {
            return false;
        }
    }
    return true;
}

bool IndexReader::readKey(ondemand::field& field) {
    const Extent extent = extentOf(field.key().raw());
    std::string_view key;
    return extent.length != std::string_view::npos &&
           (!extent.escaped || field.unescaped_key().get(key) == simdjson::SUCCESS);
}

bool IndexReader::readValue(ondemand::value value, std::size_t depth) {
    ondemand::json_type type;
    return value.type().get(type) == simdjson::SUCCESS && readValue(value, type, depth);
}

bool IndexReader::readValue(ondemand::value value, ondemand::json_type type, std::size_t depth) {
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
        // Most numbers of an index are integers, which are read fastest as such.
        std::int64_t integer = 0;
        if (value.get_int64().get(integer) == simdjson::SUCCESS) {
            return true;
        }
        // Else as a double: any number nlohmann accepts is finite as one, a larger one is refused
        // by both. simdjson also refuses an exponent too long for it, which may still be a finite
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
        return readValue(value, type, 2);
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
        if (field.type().get(fieldType) != simdjson::SUCCESS) {
            return false;
        }
        if (!handedOver || fieldType != ondemand::json_type::string) {
            strings = strings && index >= row.strings.size();
            if (!readValue(field, fieldType, 3)) {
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
               const ItemIndexParser::RowHandler& handler, char* writable) {
    // One byte order mark at the very start is tolerated, as the other reader does.
    const char* start = text.data(); // where `writable` points
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark)) {
        text.remove_prefix(byteOrderMark.size());
        allocated -= byteOrderMark.size();
    }
    // simdjson 3.12 and later skip a mark at the start themselves, older ones refuse it: a second
    // mark is refused here so that every version reads the same texts.
    if (text.starts_with(byteOrderMark)) {
        return false;
    }
    ondemand::parser parser;
    ondemand::document document;
    ondemand::array array;
    if (parser.iterate(text.data(), text.size(), allocated).get(document) != simdjson::SUCCESS ||
        document.get_array().get(array) != simdjson::SUCCESS) {
        return false;
    }
    StringArena kept;
    IndexReader reader(parser, kept, writable, start, text.data() + text.size());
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

bool ItemIndexParser::parsePadded(std::string_view text, const RowHandler& row) {
    try {
        return parseRows(text, text.size() + kPadding, row, nullptr);
    } catch (const std::exception&) {
        return false;
    }
}

bool ItemIndexParser::parseInPlace(std::span<char> text, const RowHandler& row) {
    try {
        return parseRows(std::string_view(text.data(), text.size()), text.size() + kPadding, row,
                         text.data());
    } catch (const std::exception&) {
        return false;
    }
}

bool ItemIndexParser::parse(std::string_view text, const RowHandler& row) {
    try {
        const simdjson::padded_string padded(text);
        return parseRows(padded, padded.size() + simdjson::SIMDJSON_PADDING, row, nullptr);
    } catch (const std::exception&) {
        return false;
    }
}
