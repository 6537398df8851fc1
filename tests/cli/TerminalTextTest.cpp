#include "cli/TerminalText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using LineBreaks = TerminalText::LineBreaks;

struct Case {
    std::string text;
    std::string oneLine;
    std::string lines;
};

TEST(TerminalText, ControlsBecomeEscapesAndEverythingElseStays) {
    using namespace std::string_literals;
    const Case cases[] = {
        {"Ørsted ✓ 東京 \\x1b", "Ørsted ✓ 東京 \\x1b", "Ørsted ✓ 東京 \\x1b"},
        {"atof\x1b]0;PWNED\x07\x1b[2J…", "atof\\x1b]0;PWNED\\x07\\x1b[2J…",
         "atof\\x1b]0;PWNED\\x07\\x1b[2J…"},
        {"nul\0pw\b\x7f"s, "nul\\x00pw\\x08\\x7f", "nul\\x00pw\\x08\\x7f"},
        // Line breaks: kept in a value of several lines, but a lone carriage return goes back
        // over the line it ends.
        {"a\nb\tc\r\nd", "a\\x0ab\\x09c\\x0d\\x0ad", "a\nb\tc\r\nd"},
        {"paid\rforged\r", "paid\\x0dforged\\x0d", "paid\\x0dforged\\x0d"},
        // C1 controls (U+009B is a CSI), the overrides and isolates; their neighbours stay.
        {"\u0085\u009b31m\u00a0", "\\u0085\\u009b31m\u00a0", "\\u0085\\u009b31m\u00a0"},
        {"\u2029\u202a\u202b\u202c\u202d\u202e\u202f",
         "\u2029\\u202a\\u202b\\u202c\\u202d\\u202e\u202f",
         "\u2029\\u202a\\u202b\\u202c\\u202d\\u202e\u202f"},
        {"\u2065\u2066\u2067\u2068\u2069\u206a", "\u2065\\u2066\\u2067\\u2068\\u2069\u206a",
         "\u2065\\u2066\\u2067\\u2068\\u2069\u206a"},
        // Bytes that are no UTF-8, one escape each: a lone C1 byte, an overlong NUL, a surrogate,
        // a sequence cut short, a code point past U+10FFFF, a stray continuation.
        {"\x9b"
         "2J",
         "\\x9b2J", "\\x9b2J"},
        {"\xc0\x80|\xed\xa0\x80|\xe2\x80", "\\xc0\\x80|\\xed\\xa0\\x80|\\xe2\\x80",
         "\\xc0\\x80|\\xed\\xa0\\x80|\\xe2\\x80"},
        {"\xf4\x90\x80\x80\x80\xff", "\\xf4\\x90\\x80\\x80\\x80\\xff",
         "\\xf4\\x90\\x80\\x80\\x80\\xff"},
        {"\xf0\x9f\x94\x91 key", "\xf0\x9f\x94\x91 key", "\xf0\x9f\x94\x91 key"},
        {"", "", ""},
    };
    for (const Case& tried : cases) {
        EXPECT_EQ(TerminalText::visible(tried.text), tried.oneLine) << tried.text;
        EXPECT_EQ(TerminalText::visible(tried.text, LineBreaks::Kept), tried.lines) << tried.text;
    }
}

} // namespace
