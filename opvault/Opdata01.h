#pragma once

#include "opvault/KeyPair.h"
#include "vault/SecretBytes.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

namespace opvault {

class Aes256Cbc;
class HmacSha256;

// The authenticated blob every encrypted value of the format is:
//   "opdata01" | plaintext length L (8 bytes, little-endian) | IV (16) | AES-256-CBC ciphertext of
//   1-16 random bytes followed by the plaintext | HMAC-SHA256 (32) of everything before it.
class Opdata01 {
public:
    enum class Error {
        TooShort,            // under the 64 bytes of header and MAC
        NotOpdata01,         // another magic
        CiphertextNotBlocks, // not a whole number of AES blocks
        LengthPastEnd,       // L larger than the ciphertext
        PaddingTooLong,      // more than a block of padding before the plaintext
        MacMismatch,         // the MAC does not verify: wrong key or damaged blob
        DecryptFailed,       // the cipher library failed
    };

    static constexpr std::size_t kMagicSize = 8;
    static constexpr std::size_t kHeaderSize = 32; // magic, length, IV
    static constexpr std::size_t kMacSize = 32;
    static constexpr std::size_t kMinimumSize = kHeaderSize + kMacSize;

    // A blob's parts, viewing the blob.
    struct Parts {
        std::uint64_t length = 0;
        std::span<const std::uint8_t> iv;
        std::span<const std::uint8_t> ciphertext;
        std::span<const std::uint8_t> authenticated; // every byte before the MAC
        std::span<const std::uint8_t> mac;
    };

    Opdata01() = delete;

    // The structure checks, which need no key: every length is checked against the blob.
    static std::expected<Parts, Error> split(std::span<const std::uint8_t> blob);

    // Checks the structure, then the MAC, and only then decrypts: the last L bytes of the
    // plaintext.
    static std::expected<SecretBytes, Error> open(std::span<const std::uint8_t> blob,
                                                  const KeyPair& keys);
    // The same with a keyed MAC and a cipher object kept for many blobs under one key pair.
    static std::expected<SecretBytes, Error> open(std::span<const std::uint8_t> blob,
                                                  std::span<const std::uint8_t> encryptionKey,
                                                  const HmacSha256& mac, Aes256Cbc& cipher);
};

} // namespace opvault
