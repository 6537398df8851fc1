#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace makevault {

// The encrypting half of the vault format's cryptography, over OpenSSL. Failures of the library
// itself (out of memory) throw std::runtime_error.
class WriterCrypto {
public:
    using Bytes = std::vector<std::uint8_t>;

    // PBKDF2-HMAC-SHA1 over the UTF-8 bytes of `password`, 32 bytes (key = 0..15, iv = 16..31).
    // A count PBKDF2 refuses (0) leaves the zero-filled buffer, as a reader that ignores the
    // derivation's status sees it.
    static Bytes deriveFromPassword(std::string_view password, std::span<const std::uint8_t> salt,
                                    std::uint32_t iterations);

    // EVP_BytesToKey with MD5 and one round: key = MD5(secret || salt), iv = MD5(key || secret ||
    // salt).
    static std::pair<Bytes, Bytes> deriveFromKey(std::span<const std::uint8_t> secret,
                                                 std::span<const std::uint8_t> salt);

    // AES-128-CBC with PKCS#7 padding.
    static Bytes encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plaintext);

    // "Salted__", the 8-byte salt, then the ciphertext.
    static Bytes saltedBlob(std::span<const std::uint8_t> salt,
                            std::span<const std::uint8_t> ciphertext);

    // Standard Base64 with "=" padding; with `lineBreaks`, lines of 76 characters joined by "\n".
    static std::string base64(std::span<const std::uint8_t> data, bool lineBreaks);

    static std::string hex(std::span<const std::uint8_t> data, bool upperCase);

    static Bytes sha1(std::span<const std::uint8_t> data);

    // OPVault's primitives.
    // PBKDF2-HMAC-SHA512 over the UTF-8 bytes of `password`, 64 bytes; `iterations` at least 1.
    static Bytes deriveSha512(std::string_view password, std::span<const std::uint8_t> salt,
                              std::uint32_t iterations);
    static Bytes sha512(std::span<const std::uint8_t> data);
    static Bytes hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
    // AES-256-CBC without padding: `plaintext` is a whole number of 16-byte blocks.
    static Bytes encryptAes256Blocks(std::span<const std::uint8_t> key,
                                     std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> plaintext);
};

} // namespace makevault
