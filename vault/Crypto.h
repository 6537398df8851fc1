#pragma once

#include "vault/Bytes.h"
#include "vault/SecretBytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The plaintext of one AES decryption, and whether its PKCS#7 padding verified. A wrong key or a
// damaged ciphertext is not an error of decryptAES: callers that must tell a good decryption from
// a bad one look at paddingVerified.
struct DecryptedBytes {
    SecretBytes bytes;
    bool paddingVerified = false;
};

// The result of the MD5-based derivation: a 16-byte AES key and a 16-byte IV.
struct KeyAndIV {
    SecretBytes key;
    SecretBytes iv;
};

// A salted blob split into its parts; the 8 header bytes in front of the salt are dropped.
struct SaltAndCiphertext {
    Bytes salt;
    Bytes ciphertext;
};

// The stateless cryptographic operations of the vault format. No OpenSSL type leaks from here.
struct KeyDerivationControl;

class Crypto {
public:
    Crypto() = delete;

    // AES-CBC with PKCS#7 padding; the AES variant follows the key length (16, 24 or 32 bytes).
    // Writes "encrypted length: N decrypted length: M" on standard output on every call. A key of
    // another length or an IV that is not 16 bytes decrypts nothing (M is 0).
    static DecryptedBytes decryptAES(std::span<const std::uint8_t> key,
                                     std::span<const std::uint8_t> data,
                                     std::span<const std::uint8_t> iv);

    // PBKDF2-HMAC-SHA1 over the password's bytes (UTF-8 text, used byte for byte), 32 bytes out.
    // A count outside 1 ... 2^32 - 1 derives nothing and yields 32 zero bytes, like a failed
    // derivation into a zero-filled buffer.
    static SecretBytes deriveKeyPBKDF2(std::string_view password,
                                       std::span<const std::uint8_t> salt, std::int64_t iterations);
    // The same, watched and stoppable through `control`; empty when the control stopped it.
    static std::optional<SecretBytes> deriveKeyPBKDF2(std::string_view password,
                                                      std::span<const std::uint8_t> salt,
                                                      std::int64_t iterations,
                                                      KeyDerivationControl& control);

    // The 16-byte MD5 digest.
    static Bytes md5Digest(std::span<const std::uint8_t> data);

    // EVP_BytesToKey with MD5 and one round: key = MD5(password || salt),
    // iv = MD5(key || password || salt).
    static KeyAndIV deriveOpenSSLKey(std::span<const std::uint8_t> password,
                                     std::span<const std::uint8_t> salt);

    // Salt = bytes 8 to 15, ciphertext = bytes 16 to the end. Empty for a blob shorter than 16
    // bytes, which has no salt to take.
    static std::optional<SaltAndCiphertext> splitSalted(std::span<const std::uint8_t> blob);
};
