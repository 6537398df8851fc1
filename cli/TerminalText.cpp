/*
 * Turns untrusted text into something a terminal only displays. The visible() loop passes over
 * printable ASCII, hands anything from 0x80 up to decode(), and then copies the sequence or writes
 * an escape. Output is built in a new string, so the input stays untouched.
 */
#include "cli/TerminalText.h"

#include <cstdint>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// The byte must be unsigned, or the shift could give a negative index. 0x1b gives digits 1 and b.
void appendByteEscape(std::string& text, unsigned char byte) {
    text += "\\x";
    text += hexDigits[byte >> 4];
    text += hexDigits[byte & 0xf];
}

void appendCodePointEscape(std::string& text, std::uint32_t codePoint) {
    text += "\\u";
    // Four digits are enough, since the highest code point isHiddenControl picks is U+2069.
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += hexDigits[(codePoint >> shift) & 0xf];
    }
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at `at` and its code point;
// 0 when the bytes there are no such sequence (overlong forms and surrogates included).
std::size_t decode(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t smallest = 0;
    // 0xc0 and 0xc1 could only start overlong forms, and leads above 0xf4 only values past
    // U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
        smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // Needs `at` to be inside the text, or the subtraction would wrap around.
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(text[at + index]);
        if (!isContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits: e2 80 ae goes 0x2, 0x80, 0x202e.
        codePoint = (codePoint << 6) | (byte & 0x3f);
    }
    // e0 80 af decodes to 0x2f, below 0x800, so it is rejected as overlong.
    if (codePoint < smallest || codePoint > 0x10ffff ||
        (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
        return 0;
    }
    return length;
}

bool isHiddenControl(std::uint32_t codePoint) {
    return (codePoint >= 0x80 && codePoint <= 0x9f) ||
           (codePoint >= 0x202a && codePoint <= 0x202e) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

} // namespace

std::string TerminalText::visible(std::string_view text, LineBreaks lineBreaks) {
    std::string shown;
    shown.reserve(text.size());
    const bool keepLines = lineBreaks == LineBreaks::Kept;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            const bool lineBreak = byte == '\n' || byte == '\t' ||
                                   (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
            if ((byte >= 0x20 && byte != 0x7f) || (keepLines && lineBreak)) {
                shown += static_cast<char>(byte);
            } else {
                appendByteEscape(shown, byte);
            }
            ++at;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = decode(text, at, codePoint);
        if (length == 0) {
            appendByteEscape(shown, byte);
            // Skips one byte only, so a valid sequence right after a broken one is still
            // recognised.
            ++at;
        } else {
            if (isHiddenControl(codePoint)) {
                appendCodePointEscape(shown, codePoint);
            } else {
                shown.append(text.substr(at, length));
            }
            at += length;
        }
    }
    return shown;
}
