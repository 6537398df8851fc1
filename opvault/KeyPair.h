#pragma once

#include "vault/SecretBytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace opvault {

// An encryption key and the MAC key that goes with it: the derived keys, the master keys, the
// overview keys and each item's key all come in such a pair of 32-byte halves.
struct KeyPair {
    static constexpr std::size_t kHalfSize = 32;

    SecretBytes encryption;
    SecretBytes authentication;

    // Bytes 0-31 and 32-63 of exactly 64 bytes; empty for any other length.
    static std::optional<KeyPair> split(std::span<const std::uint8_t> bytes);

    // The halves of the SHA-512 digest of `material`: how the master and overview keys come from
    // the key material their blobs hold.
    static KeyPair fromDigestOf(std::span<const std::uint8_t> material);
};

} // namespace opvault
