#pragma once

// One SHA-1 compression (FIPS 180-4, 6.1.2) written with x86's SHA extensions, for the code that
// runs many chained compressions: the PBKDF2 loop and its benchmark floor. Every function here
// carries its own target attribute, so that a program built for any x86-64 processor can hold
// them; calling one on a processor without the SHA extensions (see sha1InstructionsAvailable) is
// an illegal instruction.
//
// A chaining value lives in two registers the way the instructions take it: `abcd` holds H0 to H3
// with H0 in the highest lane, `e` holds H4 in its highest lane and zeros below. A message block
// lives in four registers of four big-endian words each, the first word in the highest lane. The
// `abcd` register of a digest is therefore also the first quarter of a block that begins with it.

#if defined(__x86_64__) || defined(__i386__)

#define VORREL_HAS_SHA1_INSTRUCTIONS 1

#include <immintrin.h>
#include <utility>

struct Sha1InstructionState {
    __m128i abcd;
    __m128i e;
};

struct Sha1InstructionBlock {
    __m128i w0; // words 0 to 3
    __m128i w1; // words 4 to 7
    __m128i w2;
    __m128i w3;
};

namespace sha1instructions {

// The message words of rounds 4g to 4g + 3 from those of the four groups before.
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline __m128i
nextWords(__m128i fourBack, __m128i threeBack, __m128i twoBack, __m128i oneBack) {
    return _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(fourBack, threeBack), twoBack),
                              oneBack);
}

// Rounds 4G to 4G + 3 of the two compressions `states` are in, side by side: each waits on the
// round before, so the processor works on one while the other's result is pending. `abcdBefore`
// holds each state's `abcd` before group G - 1, from which the group's E comes.
template <int G>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void
group(Sha1InstructionState (&states)[2], __m128i (&abcdBefore)[2], Sha1InstructionBlock (&w)[2]) {
    for (int l = 0; l < 2; ++l) {
        __m128i words;
        switch (G % 4) {
        case 0:
            words = w[l].w0;
            break;
        case 1:
            words = w[l].w1;
            break;
        case 2:
            words = w[l].w2;
            break;
        default:
            words = w[l].w3;
            break;
        }
        const __m128i ePlusWords =
            G == 0 ? _mm_add_epi32(states[l].e, words) : _mm_sha1nexte_epu32(abcdBefore[l], words);
        abcdBefore[l] = states[l].abcd;
        states[l].abcd = _mm_sha1rnds4_epu32(states[l].abcd, ePlusWords, G / 5);
        // The words of group G + 4 replace those of group G, which no later group reads.
        if constexpr (G + 4 < 20) {
            switch (G % 4) {
            case 0:
                w[l].w0 = nextWords(w[l].w0, w[l].w1, w[l].w2, w[l].w3);
                break;
            case 1:
                w[l].w1 = nextWords(w[l].w1, w[l].w2, w[l].w3, w[l].w0);
                break;
            case 2:
                w[l].w2 = nextWords(w[l].w2, w[l].w3, w[l].w0, w[l].w1);
                break;
            default:
                w[l].w3 = nextWords(w[l].w3, w[l].w0, w[l].w1, w[l].w2);
                break;
            }
        }
    }
}

template <int... G>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void
allGroups(Sha1InstructionState (&states)[2], __m128i (&abcdBefore)[2], Sha1InstructionBlock (&w)[2],
          std::integer_sequence<int, G...> /*groups*/) {
    (group<G>(states, abcdBefore, w), ...);
}

} // namespace sha1instructions

// Compresses block `blocks[l]` into chaining value `states[l]` for both l. The blocks are used up.
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void
compressTwo(Sha1InstructionState (&states)[2], Sha1InstructionBlock (&blocks)[2]) {
    const Sha1InstructionState before[2] = {states[0], states[1]};
    __m128i abcdBefore[2] = {states[0].abcd, states[1].abcd};
    sha1instructions::allGroups(states, abcdBefore, blocks, std::make_integer_sequence<int, 20>{});
    for (int l = 0; l < 2; ++l) {
        states[l].e = _mm_sha1nexte_epu32(abcdBefore[l], before[l].e);
        states[l].abcd = _mm_add_epi32(states[l].abcd, before[l].abcd);
    }
}

#endif
