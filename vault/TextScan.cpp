#include "vault/TextScan.h"

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TextScan TextScan::of(std::string_view text) {
    TextScan scan;
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    const auto addBackslash = [&scan](std::size_t place) {
        scan.backslashes.push_back(static_cast<std::uint32_t>(place));
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time; most blocks hold neither byte and cost two comparisons.
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    __m128i nul = zero;
    for (; at + 16 <= size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        nul = _mm_or_si128(nul, _mm_cmpeq_epi8(block, zero));
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash)));
        for (; found != 0; found &= found - 1) {
            addBackslash(at + static_cast<std::size_t>(std::countr_zero(found)));
        }
    }
    scan.hasNul = _mm_movemask_epi8(nul) != 0;
#endif
    for (; at < size; ++at) {
        if (data[at] == '\0') {
            scan.hasNul = true;
        } else if (data[at] == '\\') {
            addBackslash(at);
        }
    }
    return scan;
}
