#pragma once

#include <cstddef>
#include <string_view>

// The scans of a JSON string's own bytes that its parser (simdjson 3.0) leaves to the caller:
// where the string ends, whether it has an escape, and whether its surrogate escapes pair up.
class TextScan {
public:
    TextScan() = delete;

    // The bytes at `body` before the first quote, backslash or NUL. When `body` is just after a
    // string's opening quote and that byte is a quote, it is the closing one: the string has no
    // escape and is that long. The parser refuses a text with an unclosed string or a raw NUL
    // before any string is read; stopping at a NUL as well keeps the scan inside the zeros padded
    // after a text even so. Reads in blocks of 16 bytes, so the byte found must be followed by 15
    // readable ones (the padding after a parser's text is).
    static std::size_t plainLength(const char* body);

    // The length of the string whose bytes start `rest` (the text after its opening quote), read
    // escape by escape, or npos when a \u escape lacks its four hex digits or escapes a surrogate
    // that is not half of a pair: a high one followed at once by an escaped low one. simdjson lets
    // a lone low surrogate through (as bytes that are no UTF-8) and does not check the second half
    // of a pair; JSON's own rules, which nlohmann follows, refuse both. The string must end in
    // `rest`, with the padding of plainLength after it.
    static std::size_t escapedLength(std::string_view rest);
};
