#pragma once

#include <cstdint>
#include <span>

struct KeyDerivationControl;

// PBKDF2 (RFC 8018) with HMAC-SHA1 (RFC 2104) as its pseudo-random function: fills all of `out`
// from the password, the salt and the iteration count. `out` may have any length up to
// (2^32 - 1) x 20 bytes; the vault key derivation asks for 32.
//
// Unlocking runs this on the thread that waits for it, with counts of 100,000 and more, so the
// loop costs two SHA-1 block transforms per iteration and 20-byte output block and nothing else:
// the padded key is hashed into the inner and outer HMAC states once, the 20-byte message of each
// later HMAC is hashed in a block whose padding is laid out once, and two output blocks are
// derived side by side so that one's transforms run while the other's wait. On a processor with
// x86's SHA extensions the iterations run in a loop of their own on those instructions, which keeps
// every chaining value in registers; elsewhere each block goes through OpenSSL's SHA1_Transform.
// Where the OpenSSL in use has no SHA-1 block function, OpenSSL's own (slower) PKCS5_PBKDF2_HMAC
// derives the bytes.
//
// An iteration count of 0 derives nothing: PBKDF2 needs at least one iteration, and OpenSSL
// refuses 0 without writing its output. `out` is then filled with zeros, which is what a caller
// that zero-fills its buffer and ignores OpenSSL's status would hold.
//
// Reentrant; the key-dependent states are wiped before returning.
void pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out);

// The same, watched and stoppable through `control` (may be null): it hears the progress after
// every slice of iterations and is asked whether to go on. False when it stopped the derivation;
// `out` then holds zeros.
bool pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out,
                    KeyDerivationControl* control);

// The ways of running the iterations. All derive the same bytes; the functions above take the
// fastest this processor has.
enum class Pbkdf2Engine {
    Portable,        // SHA1_Transform (or PKCS5_PBKDF2_HMAC), on any processor
    Sha1Instructions // x86's SHA extensions
};

// The engine the functions above use here: Sha1Instructions where the processor has them.
Pbkdf2Engine fastestPbkdf2Engine();

// The watched derivation on a chosen engine, for comparing them. An engine this processor lacks
// gives way to the portable one.
bool pbkdf2HmacSha1(Pbkdf2Engine engine, std::span<const std::uint8_t> password,
                    std::span<const std::uint8_t> salt, std::uint32_t iterations,
                    std::span<std::uint8_t> out, KeyDerivationControl* control);
