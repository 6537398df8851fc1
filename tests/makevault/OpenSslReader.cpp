/*
 * Decodes and decrypts vault blobs with plain OpenSSL calls. A blob holds an 8-byte marker, an
 * 8-byte salt and, from byte 16 on, AES ciphertext. unwrapKey and decryptWithKey both cut it up
 * this way and end in decrypt, but derive key and IV differently: the first from a password with
 * PBKDF2, the second from a key with MD5. Text that is not Base64 throws, whereas a failed
 * decryption gives an empty optional.
 */
#include "tests/makevault/OpenSslReader.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

OpenSslReader::Bytes OpenSslReader::decodeBase64(std::string_view text) {
    std::string filtered;
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '+' || c == '/' || c == '=') {
            filtered += c;
        }
    }
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(),
                                                                            &EVP_ENCODE_CTX_free);
    // Four characters give three bytes, with three bytes to spare: 1408 characters get a buffer of
    // 1059 and fill 1056. The resize below trims the rest.
    Bytes out(filtered.size() / 4 * 3 + 3);
    int written = 0;
    int last = 0;
    EVP_DecodeInit(context.get());
    // EVP_DecodeUpdate returns 0 or 1 on success and a negative value on error, unlike
    // EVP_DecodeFinal, where only 1 is good. Hence the two different comparisons.
    if (EVP_DecodeUpdate(context.get(), out.data(), &written,
                         reinterpret_cast<const unsigned char*>(filtered.data()),
                         static_cast<int>(filtered.size())) < 0 ||
        EVP_DecodeFinal(context.get(), out.data() + written, &last) != 1) {
        throw std::runtime_error("not Base64");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

OpenSslReader::Bytes OpenSslReader::pbkdf2(std::string_view password,
                                           std::span<const std::uint8_t> salt, int iterations) {
    // 32 bytes are an AES-128 key followed by its IV, 16 bytes each; unwrapKey splits them.
    Bytes out(32, 0);
    static_cast<void>(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                        salt.data(), static_cast<int>(salt.size()), iterations,
                                        EVP_sha1(), static_cast<int>(out.size()), out.data()));
    return out;
}

std::pair<OpenSslReader::Bytes, OpenSslReader::Bytes>
OpenSslReader::bytesToKey(std::span<const std::uint8_t> secret,
                          std::span<const std::uint8_t> salt) {
    Bytes key(16);
    Bytes iv(16);
    // The salt goes in without a length, and OpenSSL reads 8 bytes from it, so the span must hold
    // that many. The return value is the key length.
    if (EVP_BytesToKey(EVP_aes_128_cbc(), EVP_md5(), salt.data(), secret.data(),
                       static_cast<int>(secret.size()), 1, key.data(), iv.data()) != 16) {
        throw std::runtime_error("EVP_BytesToKey failed");
    }
    return {key, iv};
}

std::optional<OpenSslReader::Bytes>
OpenSslReader::decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> ciphertext) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    // OpenSSL may write up to one block more than it was given, hence the extra 16 bytes. A
    // 1040-byte ciphertext that holds a 1024-byte key gets a buffer of 1056 and is cut to 1024.
    Bytes out(ciphertext.size() + 16);
    int written = 0;
    int last = 0;
    // A ciphertext that is not a multiple of 16 bytes fails here too. Success does not prove the
    // key right, since a wrong one can produce valid padding by chance.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), out.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::optional<OpenSslReader::Bytes> OpenSslReader::unwrapKey(std::span<const std::uint8_t> dataBlob,
                                                             std::string_view password,
                                                             int iterations) {
    // The blob must have at least 16 bytes, because subspan does not check its bounds.
    const Bytes derived = pbkdf2(password, dataBlob.subspan(8, 8), iterations);
    return decrypt(std::span(derived).first(16), std::span(derived).subspan(16),
                   dataBlob.subspan(16));
}

std::optional<OpenSslReader::Bytes>
OpenSslReader::decryptWithKey(std::span<const std::uint8_t> blob,
                              std::span<const std::uint8_t> secret) {
    const auto [key, iv] = bytesToKey(secret, blob.subspan(8, 8));
    return decrypt(key, iv, blob.subspan(16));
}

// The marker text lets a comparison fail with a readable message where reading an empty optional
// would throw.
std::string OpenSslReader::text(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<no plaintext>");
}
