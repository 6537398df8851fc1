#pragma once

#include "vault/Bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Byte and result helpers for the vault tests. Base64 encoding goes through OpenSSL so that the
// decoder under test is checked against an independent encoder.
namespace vaulttest {

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes fromHex(std::string_view hex) {
    const auto nibble = [](char digit) {
        return static_cast<std::uint8_t>(digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10);
    };
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}

inline std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const auto byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

// `count` bytes of a fixed pattern that differs with `seed`.
inline Bytes patternBytes(std::size_t count, std::uint8_t seed = 1) {
    Bytes bytes(count);
    std::uint8_t value = seed;
    for (auto& byte : bytes) {
        value = static_cast<std::uint8_t>(value * 73 + 41);
        byte = value;
    }
    return bytes;
}

inline std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// CBC encryption without padding, in the encrypt direction of OpenSSL: the plaintext must be whole
// blocks, and the caller chooses the padding bytes itself. AES-256 for a 32-byte key, else AES-128.
inline Bytes encryptCbcRaw(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plaintext) {
    const EVP_CIPHER* cipher = key.size() == 32 ? EVP_aes_256_cbc() : EVP_aes_128_cbc();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    Bytes out(plaintext.size() + 16);
    int written = 0;
    int finalWritten = 0;
    EVP_EncryptInit_ex(context, cipher, nullptr, key.data(), iv.data());
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, out.data(), &written, plaintext.data(),
                      static_cast<int>(plaintext.size()));
    EVP_EncryptFinal_ex(context, out.data() + written, &finalWritten);
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

// A salted blob as vault files hold it: "Salted__", the salt, then the plaintext encrypted with
// AES-128-CBC and PKCS#7 under OpenSSL's EVP_BytesToKey-MD5 of `password` and `salt`.
inline Bytes saltedBlob(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                        std::span<const std::uint8_t> plaintext) {
    unsigned char key[16];
    unsigned char iv[16];
    EVP_BytesToKey(EVP_aes_128_cbc(), EVP_md5(), salt.data(), password.data(),
                   static_cast<int>(password.size()), 1, key, iv);
    // Sized once and filled in place: appending to the 8 header bytes trips g++ 12's bounds
    // warnings (false positives) at -O3.
    static constexpr std::string_view header = "Salted__";
    const std::size_t start = header.size() + salt.size();
    Bytes blob(start + plaintext.size() + 16);
    std::ranges::copy(salt, std::ranges::copy(header, blob.begin()).out);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int finalWritten = 0;
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key, iv);
    EVP_EncryptUpdate(context, blob.data() + start, &written, plaintext.data(),
                      static_cast<int>(plaintext.size()));
    EVP_EncryptFinal_ex(context, blob.data() + start + written, &finalWritten);
    EVP_CIPHER_CTX_free(context);
    blob.resize(start + static_cast<std::size_t>(written + finalWritten));
    return blob;
}

// That `result` failed with exactly `error`, one case of its error variant.
template <typename Value, typename... Cases, typename Error>
void expectError(const std::expected<Value, std::variant<Cases...>>& result, Error error) {
    ASSERT_FALSE(result);
    ASSERT_TRUE(std::holds_alternative<Error>(result.error()));
    EXPECT_EQ(std::get<Error>(result.error()), error);
}

} // namespace vaulttest
