#pragma once

#include "opvault/KeyPair.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

namespace opvault {

// An item's own key pair, as its `k` member holds it: IV (16) | AES-256-CBC of the 64 key bytes
// (no padding) under the master encryption key | HMAC-SHA256 (32) of IV and ciphertext under the
// master MAC key.
class ItemKey {
public:
    enum class Error {
        WrongSize,     // not the 112 bytes of a wrapped key
        MacMismatch,   // damaged
        DecryptFailed, // the cipher library failed
    };

    static constexpr std::size_t kWrappedSize = 16 + 64 + 32;

    ItemKey() = delete;

    // Checks the MAC, then decrypts the key pair.
    static std::expected<KeyPair, Error> unwrap(std::span<const std::uint8_t> wrapped,
                                                const KeyPair& master);
};

} // namespace opvault
