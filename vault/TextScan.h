#pragma once

#include <cstddef>
#include <string_view>

// The checks of a JSON text that its parser (simdjson 3.0) leaves out, in one fast pass over it,
// and the test for an escape in one of its strings.
class TextScan {
public:
    TextScan() = delete;

    // Whether the text holds no raw NUL (never valid JSON, and the text's other reader stops at
    // it) and every \u escape of a surrogate is a high one followed at once by an escaped low
    // one. simdjson lets a lone low surrogate through (as bytes that are no UTF-8) and does not
    // check the second half of a pair; JSON's own rules, which nlohmann follows, refuse both.
    // Backslashes stand only inside strings in well-formed text, so the escapes are read as the
    // pass meets them; text that is not well-formed is refused by the parser anyway.
    static bool acceptable(std::string_view text);

    // Whether the `size` bytes at `data` hold a backslash. Reads in blocks of 16 bytes: up to 15
    // bytes after them must be readable (the padding after a parser's text is).
    static bool hasBackslash(const char* data, std::size_t size);
};
