#include "vault/TextScan.h"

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

// Reads the escape whose backslash stands at `at`, unless an escape before took that backslash
// (the second of an escaped backslash): `next` is where the next escape may start. False for an
// escaped surrogate that is not half of a pair, or a \u escape without its four hex digits.
bool escapeAcceptable(std::string_view text, std::size_t at, std::size_t& next) {
    if (at < next) {
        return true;
    }
    if (at + 1 >= text.size() || text[at + 1] != 'u') {
        next = at + 2; // the escaped character, a backslash or a quote among them
        return true;
    }
    const long unit = escapedUnit(text, at + 2);
    next = at + 6;
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) {
        return false;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        const std::size_t low = next;
        const long lowUnit = low + 1 < text.size() && text[low] == '\\' && text[low + 1] == 'u'
                                 ? escapedUnit(text, low + 2)
                                 : -1;
        next = low + 6;
        return lowUnit >= 0xDC00 && lowUnit <= 0xDFFF;
    }
    return true;
}

} // namespace

bool TextScan::acceptable(std::string_view text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    std::size_t next = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time; most blocks hold neither byte and cost two comparisons.
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    for (; at + 16 <= size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, zero)) != 0) {
            return false;
        }
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash)));
        for (; found != 0; found &= found - 1) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(found));
            if (!escapeAcceptable(text, place, next)) {
                return false;
            }
        }
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == '\0' || (data[at] == '\\' && !escapeAcceptable(text, at, next))) {
            return false;
        }
    }
    return true;
}

bool TextScan::hasBackslash(const char* data, std::size_t size) {
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    for (std::size_t at = 0; at < size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash)));
        // Only the bytes of the string count, not those read after it.
        if (size - at < 16) {
            found &= (1U << (size - at)) - 1;
        }
        if (found != 0) {
            return true;
        }
    }
    return false;
#else
    return std::string_view(data, size).find('\\') != std::string_view::npos;
#endif
}
