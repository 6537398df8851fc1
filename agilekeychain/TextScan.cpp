#include "agilekeychain/TextScan.h"

#include "vault/HexDigit.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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

// The length of the escape whose backslash stands at `at`, or 0 for an escaped surrogate that is
// not half of a pair or a \u escape without its four hex digits. Any other escaped character
// (a quote or a backslash among them) takes two bytes; the unescaper judges which are allowed.
std::size_t escapeLength(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at + 1] != 'u') {
        return 2;
    }
    const long unit = escapedUnit(text, at + 2);
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) {
        return 0;
    }
    if (unit < 0xD800 || unit > 0xDBFF) {
        return 6;
    }
    const std::size_t low = at + 6;
    const long lowUnit = low + 1 < text.size() && text[low] == '\\' && text[low + 1] == 'u'
                             ? escapedUnit(text, low + 2)
                             : -1;
    return lowUnit >= 0xDC00 && lowUnit <= 0xDFFF ? 12 : 0;
}

} // namespace

std::size_t TextScan::plainLength(const char* body) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: most strings of an index end within one or two blocks.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t at = 0;; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(body + at));
        const __m128i ends =
            _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, zero));
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(ends, _mm_cmpeq_epi8(block, backslash))));
        if (found != 0) {
            return at + static_cast<std::size_t>(std::countr_zero(found));
        }
    }
#else
    std::size_t at = 0;
    while (body[at] != '"' && body[at] != '\\' && body[at] != '\0') {
        ++at;
    }
    return at;
#endif
}

std::size_t TextScan::escapedLength(std::string_view rest) {
    std::size_t at = 0;
    while (at < rest.size()) {
        at += plainLength(rest.data() + at);
        if (at >= rest.size()) {
            break;
        }
        if (rest[at] == '"') {
            return at;
        }
        const std::size_t escape = escapeLength(rest, at);
        if (escape == 0) {
            return std::string_view::npos;
        }
        at += escape;
    }
    return std::string_view::npos;
}
