#pragma once

#include <array>
#include <cstdint>

// The PBKDF2-HMAC-SHA1 iterations on x86's SHA extensions, for the processors that have them.

// Whether this processor has the SHA extensions and the SSE4.1 the loop also uses. Asked once.
bool sha1InstructionsAvailable();

// The key-dependent values of the iteration loop, as the words of SHA-1 chaining values (H0 to
// H4): the HMAC key's inner and outer states, and for each of two output blocks its latest U_j
// and the XOR of its U_1 to U_j.
struct Pbkdf2Lanes {
    using Words = std::array<std::uint32_t, 5>;
    Words inner;
    Words outer;
    std::array<Words, 2> u;
    std::array<Words, 2> sum;
};

// Takes both lanes `count` iterations further: U = HMAC(key, U) and sum ^= U. Only to be called
// where sha1InstructionsAvailable().
void iterateWithSha1Instructions(Pbkdf2Lanes& lanes, std::uint32_t count);
