#pragma once

#include <cstdint>
#include <span>

struct KeyDerivationControl;

namespace opvault {

// PBKDF2 (RFC 8018) with HMAC-SHA512 (RFC 2104, FIPS 180-4) as its pseudo-random function: fills
// all of `out` from the password, the salt and the iteration count; unlocking asks for 64 bytes,
// one output block.
//
// Each iteration costs two SHA-512 block transforms and nothing else: the padded password is
// hashed into the inner and outer HMAC states once, and the 64-byte message of every later HMAC
// sits in a block whose padding is laid out once, so that each HMAC is one transform from a
// copied state. Where the OpenSSL in use has no SHA-512 block function, OpenSSL's own
// PKCS5_PBKDF2_HMAC derives the bytes (and cannot be stopped midway).
//
// Watched and stoppable through `control` (may be null): between slices of iterations, a few
// milliseconds apart, it hears the progress and is asked whether to go on. False when it stopped
// the derivation, and for a count of 0 (PBKDF2 needs at least one iteration); `out` then holds
// zeros. Reentrant; the password-dependent states are wiped before returning.
bool pbkdf2HmacSha512(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out,
                      KeyDerivationControl* control);

} // namespace opvault
