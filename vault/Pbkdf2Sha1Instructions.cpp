#include "vault/Pbkdf2Sha1Instructions.h"

#include "vault/Sha1InstructionRounds.h"

#include <cstddef>
#include <exception>

#if defined(VORREL_HAS_SHA1_INSTRUCTIONS)

#include <cpuid.h>

namespace {

bool detect() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_SSE4_1) == 0) {
        return false;
    }
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    return (ebx & bit_SHA) != 0;
}

// Bits in a message of one key block and a 20-byte digest: the length at the end of its padding.
constexpr int kMessageBits = (64 + 20) * 8;

[[gnu::target("sha,sse4.1")]] Sha1InstructionState toState(const Pbkdf2Lanes::Words& words) {
    return {_mm_set_epi32(static_cast<int>(words[0]), static_cast<int>(words[1]),
                          static_cast<int>(words[2]), static_cast<int>(words[3])),
            _mm_set_epi32(static_cast<int>(words[4]), 0, 0, 0)};
}

[[gnu::target("sha,sse4.1")]] Pbkdf2Lanes::Words toWords(const Sha1InstructionState& state) {
    Pbkdf2Lanes::Words words{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words.data()), _mm_shuffle_epi32(state.abcd, 0x1b));
    words[4] = static_cast<std::uint32_t>(_mm_extract_epi32(state.e, 3));
    return words;
}

// The block hashed after the key block in every HMAC but the first of a lane: the digest `u`, then
// SHA-1's padding. Its `abcd` is the block's first four words as it stands, and its `e` holds the
// fifth word with zeros below, where the padding's first word goes.
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline Sha1InstructionBlock
messageOf(const Sha1InstructionState& u) {
    return {u.abcd, _mm_or_si128(u.e, _mm_set_epi32(0, static_cast<int>(0x80000000U), 0, 0)),
            _mm_setzero_si128(), _mm_set_epi32(0, 0, 0, kMessageBits)};
}

} // namespace

bool sha1InstructionsAvailable() {
    static const bool available = detect();
    return available;
}

[[gnu::target("sha,sse4.1")]] void iterateWithSha1Instructions(Pbkdf2Lanes& lanes,
                                                               std::uint32_t count) {
    const Sha1InstructionState inner = toState(lanes.inner);
    const Sha1InstructionState outer = toState(lanes.outer);
    Sha1InstructionState u[2] = {toState(lanes.u[0]), toState(lanes.u[1])};
    Sha1InstructionState sum[2] = {toState(lanes.sum[0]), toState(lanes.sum[1])};
    for (std::uint32_t i = 0; i < count; ++i) {
        Sha1InstructionBlock blocks[2] = {messageOf(u[0]), messageOf(u[1])};
        u[0] = inner;
        u[1] = inner;
        compressTwo(u, blocks);
        blocks[0] = messageOf(u[0]);
        blocks[1] = messageOf(u[1]);
        u[0] = outer;
        u[1] = outer;
        compressTwo(u, blocks);
        for (std::size_t l = 0; l < 2; ++l) {
            sum[l].abcd = _mm_xor_si128(sum[l].abcd, u[l].abcd);
            sum[l].e = _mm_xor_si128(sum[l].e, u[l].e);
        }
    }
    for (std::size_t l = 0; l < 2; ++l) {
        lanes.u[l] = toWords(u[l]);
        lanes.sum[l] = toWords(sum[l]);
    }
}

#else

bool sha1InstructionsAvailable() {
    return false;
}

// No processor this is built for has the instructions, so no caller gets here.
void iterateWithSha1Instructions(Pbkdf2Lanes& /*lanes*/, std::uint32_t /*count*/) {
    std::terminate();
}

#endif
