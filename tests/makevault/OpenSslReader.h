#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Just enough of a vault reader, straight over OpenSSL, to check what the writer produced without
// trusting the project's own vault code.
class OpenSslReader {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Standard Base64, skipping every character outside the alphabet (line breaks, NUL).
    static Bytes decodeBase64(std::string_view text);

    static Bytes pbkdf2(std::string_view password, std::span<const std::uint8_t> salt,
                        int iterations);

    // key = MD5(secret || salt), iv = MD5(key || secret || salt).
    static std::pair<Bytes, Bytes> bytesToKey(std::span<const std::uint8_t> secret,
                                              std::span<const std::uint8_t> salt);

    // AES-128-CBC with PKCS#7; empty when the padding does not verify.
    static std::optional<Bytes> decrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> ciphertext);

    // The vault key of a key entry's decoded "data" blob under `password`.
    static std::optional<Bytes> unwrapKey(std::span<const std::uint8_t> dataBlob,
                                          std::string_view password, int iterations);

    // A decoded blob ("Salted__", salt, ciphertext) decrypted under a key derived from `secret`.
    static std::optional<Bytes> decryptWithKey(std::span<const std::uint8_t> blob,
                                               std::span<const std::uint8_t> secret);

    static std::string text(const std::optional<Bytes>& bytes);
};
