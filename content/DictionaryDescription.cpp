/*
 * Turns a JSON value into property-list text by one recursive walk that appends to a single
 * string. The walk picks the notation by value type and calls itself for members and elements,
 * while small helpers render strings, numbers and binary data. Whoever calls append has already
 * written the indentation of the line a value starts on; append indents just the inner lines and
 * the closing bracket. The public entry point starts the walk at level 0.
 */
#include "content/DictionaryDescription.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

void appendIndent(std::string& out, std::size_t level) {
    out.append(4 * level, ' ');
}

bool isBareCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The text is scanned once before anything is written, since one character outside the bare set
// forces quotes around the whole: a_1 stays bare, a-1 becomes "a-1".
void appendText(std::string& out, std::string_view text) {
    bool bare = !text.empty();
    for (const char c : text) {
        bare = bare && isBareCharacter(c);
    }
    if (bare) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes such as 0xC3 do not compare as negative and fall below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\v':
            out += "\\v";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out += '\\';
                // Three octal digits every time, so a digit that follows cannot be read as part of
                // the escape: 0x1B gives \033, from 0, 3 and 3.
                out += static_cast<char>('0' + (byte >> 6));
                out += static_cast<char>('0' + ((byte >> 3) & 7));
                out += static_cast<char>('0' + (byte & 7));
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

template <typename Number> void appendNumber(std::string& out, Number number) {
    std::array<char, 64> buffer{};
    // Without a format, to_chars gives the shortest text that reads back as the same value.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out.append(buffer.data(), result.ptr);
}

void appendBinary(std::string& out, const nlohmann::json::binary_t& bytes) {
    static constexpr std::string_view digits = "0123456789abcdef";
    out += '<';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space parts groups of four bytes: 01 02 03 04 05 prints as <01020304 05>.
        if (i != 0 && i % 4 == 0) {
            out += ' ';
        }
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    out += '>';
}

// `level` is the nesting depth of `value`; the recursion stops at the depth limit.
void append(std::string& out, const nlohmann::json& value, std::size_t level) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::object:
        // The outermost container is level 0, so 100 nested containers print and the next one down
        // becomes the marker, even if empty.
        if (level >= propertyListDepthLimit) {
            out += propertyListDepthMarker;
            return;
        }
        out += "{\n";
        // The object's map compares keys as std::string does, which is byte order.
        for (const auto& [key, member] : value.items()) {
            appendIndent(out, level + 1);
            appendText(out, key);
            out += " = ";
            append(out, member, level + 1);
            out += ";\n";
        }
        appendIndent(out, level);
        out += '}';
        return;
    case Type::array: {
        if (level >= propertyListDepthLimit) {
            out += propertyListDepthMarker;
            return;
        }
        out += "(\n";
        bool first = true;
        for (const nlohmann::json& element : value) {
            if (!first) {
                out += ",\n";
            }
            first = false;
            appendIndent(out, level + 1);
            append(out, element, level + 1);
        }
        // An empty array skips this line break and prints as an opening and a closing line.
        if (!first) {
            out += '\n';
        }
        appendIndent(out, level);
        out += ')';
        return;
    }
    case Type::string:
        appendText(out, value.get_ref<const std::string&>());
        return;
    case Type::boolean:
        out += value.get<bool>() ? '1' : '0';
        return;
    case Type::number_integer:
        appendNumber(out, value.get<std::int64_t>());
        return;
    // Kept apart from signed integers because values above the int64_t maximum would not survive
    // that conversion.
    case Type::number_unsigned:
        appendNumber(out, value.get<std::uint64_t>());
        return;
    // A float with no fraction prints without a point: 1.0 gives 1.
    case Type::number_float:
        appendNumber(out, value.get<double>());
        return;
    case Type::binary:
        appendBinary(out, value.get_binary());
        return;
    case Type::null:
    case Type::discarded:
        out += "<null>";
        return;
    }
}

} // namespace

std::string describePropertyList(const nlohmann::json& value) {
    std::string out;
    append(out, value, 0);
    return out;
}
