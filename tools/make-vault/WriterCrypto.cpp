/*
 * Produces the keys, digests, ciphertexts and text encodings that go into a vault folder, as
 * static functions that keep no state between calls. The results chain: deriveFromKey gives the
 * key and iv that encrypt takes, saltedBlob puts the salt in front of the ciphertext, and base64
 * turns the bytes into text. The plain hashes and the MD5 derivation share one digest helper, and
 * password derivations too large for the int interface share the KDF helper with the SHA-512 one.
 * OpenSSL contexts sit in unique_ptr with their free function, so a throw on a failed call still
 * releases them.
 */
#include "tools/make-vault/WriterCrypto.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <stdexcept>

namespace makevault {
namespace {

[[noreturn]] void libraryFailure(const char* what) {
    throw std::runtime_error(std::string("make-vault: OpenSSL failed in ") + what);
}

// Feeds the parts to one hash context in order, which gives the hash of their concatenation
// without building a joined buffer. The spans are only views, so the bytes behind them must live
// until the call returns.
WriterCrypto::Bytes digest(const EVP_MD* type,
                           std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1) {
        libraryFailure("EVP_DigestInit_ex");
    }
    for (const auto part : parts) {
        if (EVP_DigestUpdate(context.get(), part.data(), part.size()) != 1) {
            libraryFailure("EVP_DigestUpdate");
        }
    }
    // The size comes from the same `type` that was hashed: 16 bytes for MD5, 20 for SHA-1, 64 for
    // SHA-512. Final gets no buffer length, so a smaller buffer would be overrun.
    WriterCrypto::Bytes out(static_cast<std::size_t>(EVP_MD_get_size(type)));
    if (EVP_DigestFinal_ex(context.get(), out.data(), nullptr) != 1) {
        libraryFailure("EVP_DigestFinal_ex");
    }
    return out;
}

// PKCS5_PBKDF2_HMAC takes its count as an int; larger counts go through the KDF interface.
void pbkdf2Wide(std::string_view password, std::span<const std::uint8_t> salt,
                std::uint64_t iterations, std::span<std::uint8_t> out,
                const char* digestType = "SHA1") {
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "PBKDF2", nullptr),
                                                          &EVP_KDF_free);
    if (!kdf) {
        libraryFailure("EVP_KDF_fetch");
    }
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(EVP_KDF_CTX_new(kdf.get()),
                                                                      &EVP_KDF_CTX_free);
    if (!context) {
        libraryFailure("EVP_KDF_CTX_new");
    }
    // A non-zero PKCS5 parameter switches off the library's lower limits on salt length, iteration
    // count and key length; with them on, an 8-byte salt or a low count would be refused.
    int relaxed = 1;
    // OSSL_PARAM entries hold plain non-const pointers, so the read-only inputs are copied into
    // locals, which have to stay alive until EVP_KDF_derive has read them.
    std::string digestName(digestType);
    std::string passwordCopy(password);
    std::vector<std::uint8_t> saltCopy(salt.begin(), salt.end());
    // The end entry is what tells the library where the list stops. The 0 given for the digest
    // name makes OpenSSL measure the string itself.
    const std::array<OSSL_PARAM, 6> params{
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, passwordCopy.data(),
                                          passwordCopy.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltCopy.data(), saltCopy.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digestName.data(), 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &relaxed),
        OSSL_PARAM_construct_end()};
    if (EVP_KDF_derive(context.get(), out.data(), out.size(), params.data()) != 1) {
        libraryFailure("EVP_KDF_derive");
    }
}

} // namespace

WriterCrypto::Bytes WriterCrypto::deriveFromPassword(std::string_view password,
                                                     std::span<const std::uint8_t> salt,
                                                     std::uint32_t iterations) {
    Bytes out(32, 0);
    // A count of 2147483647 still fits the int parameter below; 2147483648 would turn negative in
    // the cast, so it takes the wide route, where a failure throws instead of leaving zeros.
    if (iterations > INT_MAX) {
        pbkdf2Wide(password, salt, iterations, out);
        return out;
    }
    // The casts below would change a length beyond INT_MAX, and since the status of that call is
    // ignored, nothing would report it; hence the check up front.
    if (password.size() > INT_MAX || salt.size() > INT_MAX) {
        libraryFailure("PKCS5_PBKDF2_HMAC (input too long)");
    }
    // The status is not examined on purpose: a count of 0 is refused and leaves zeros, which is
    // exactly what a reader with the same habit derives, so such a vault still opens there.
    static_cast<void>(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                        salt.data(), static_cast<int>(salt.size()),
                                        static_cast<int>(iterations), EVP_sha1(),
                                        static_cast<int>(out.size()), out.data()));
    return out;
}

std::pair<WriterCrypto::Bytes, WriterCrypto::Bytes>
WriterCrypto::deriveFromKey(std::span<const std::uint8_t> secret,
                            std::span<const std::uint8_t> salt) {
    // The iv digest takes the finished key as input, so the key is computed first and moved into
    // the pair only afterwards. MD5 yields 16 bytes, exactly the size encrypt demands for both.
    Bytes key = digest(EVP_md5(), {secret, salt});
    Bytes iv = digest(EVP_md5(), {key, secret, salt});
    return {std::move(key), std::move(iv)};
}

WriterCrypto::Bytes WriterCrypto::encrypt(std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plaintext) {
    // OpenSSL reads key and iv through bare pointers without a length, so a wrong size has to be
    // stopped here. The 16 bytes kept free below INT_MAX leave room for the padding in the int
    // lengths.
    if (key.size() != 16 || iv.size() != 16 || plaintext.size() > INT_MAX - 16) {
        throw std::invalid_argument("make-vault: AES-128-CBC needs a 16-byte key and iv");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1) {
        libraryFailure("EVP_EncryptInit_ex");
    }
    // PKCS#7 adds 1 to 16 bytes, so one block of extra room is enough: 20 bytes of plaintext
    // encrypt to 32, and 16 bytes also to 32.
    Bytes out(plaintext.size() + 16);
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), out.data(), &written, plaintext.data(),
                          static_cast<int>(plaintext.size())) != 1) {
        libraryFailure("EVP_EncryptUpdate");
    }
    int last = 0;
    if (EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        libraryFailure("EVP_EncryptFinal_ex");
    }
    // Drops the unused room. For 20 bytes of plaintext the buffer had 36, Update wrote 16 and
    // Final another 16, so 32 remain.
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

// The salt has to be 8 bytes long, which is left to the caller: Crypto::splitSalted takes bytes 8
// to 15 as the salt and everything from 16 on as ciphertext.
WriterCrypto::Bytes WriterCrypto::saltedBlob(std::span<const std::uint8_t> salt,
                                             std::span<const std::uint8_t> ciphertext) {
    static constexpr std::string_view header = "Salted__";
    // Sized once and filled in place: appending to the 8 header bytes trips g++ 12's bounds
    // warnings (false positives) at -O3.
    Bytes blob(header.size() + salt.size() + ciphertext.size());
    auto next = std::ranges::copy(header, blob.begin()).out;
    next = std::ranges::copy(salt, next).out;
    std::ranges::copy(ciphertext, next);
    return blob;
}

std::string WriterCrypto::base64(std::span<const std::uint8_t> data, bool lineBreaks) {
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string plain;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    plain.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t left = data.size() - i;
        // Bytes missing from the last group count as zero bits, and "=" replaces the characters
        // that would hold nothing else. A single last byte 0x4D becomes 0x4D0000, whose first two
        // six-bit values are 19 and 16, so the output is "TQ==".
        const std::uint32_t group = (std::uint32_t{data[i]} << 16) |
                                    (left > 1 ? std::uint32_t{data[i + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{data[i + 2]} : 0);
        plain += alphabet[(group >> 18) & 0x3F];
        plain += alphabet[(group >> 12) & 0x3F];
        plain += left > 1 ? alphabet[(group >> 6) & 0x3F] : '=';
        plain += left > 2 ? alphabet[group & 0x3F] : '=';
    }
    if (!lineBreaks) {
        return plain;
    }
    static constexpr std::size_t lineLength = 76;
    std::string broken;
    for (std::size_t i = 0; i < plain.size(); i += lineLength) {
        // The break goes in front of each line but the first, so the text never ends with one: 100
        // characters become 76, a line break and 24.
        if (i != 0) {
            broken += '\n';
        }
        broken.append(plain, i, lineLength);
    }
    return broken;
}

std::string WriterCrypto::hex(std::span<const std::uint8_t> data, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (const std::uint8_t byte : data) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

WriterCrypto::Bytes WriterCrypto::sha1(std::span<const std::uint8_t> data) {
    return digest(EVP_sha1(), {data});
}

// Uses the KDF helper for any count, so a count of 0 throws here, while deriveFromPassword returns
// zeros for it.
WriterCrypto::Bytes WriterCrypto::deriveSha512(std::string_view password,
                                               std::span<const std::uint8_t> salt,
                                               std::uint32_t iterations) {
    Bytes out(64, 0);
    pbkdf2Wide(password, salt, iterations, out, "SHA512");
    return out;
}

WriterCrypto::Bytes WriterCrypto::sha512(std::span<const std::uint8_t> data) {
    return digest(EVP_sha512(), {data});
}

WriterCrypto::Bytes WriterCrypto::hmacSha256(std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> data) {
    Bytes out(32, 0);
    std::size_t length = 0;
    // A null return means failure; the length is compared as well, so that a result is handed out
    // only when all 32 bytes were written.
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(), data.data(),
                  data.size(), out.data(), out.size(), &length) == nullptr ||
        length != out.size()) {
        libraryFailure("EVP_Q_mac");
    }
    return out;
}

WriterCrypto::Bytes WriterCrypto::encryptAes256Blocks(std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> iv,
                                                      std::span<const std::uint8_t> plaintext) {
    if (key.size() != 32 || iv.size() != 16 || plaintext.size() % 16 != 0 ||
        plaintext.size() > INT_MAX) {
        throw std::invalid_argument(
            "make-vault: AES-256-CBC needs a 32-byte key, a 16-byte iv and whole blocks");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        libraryFailure("EVP_EncryptInit_ex");
    }
    // With padding switched off the output is as long as the input. Left on, it would add a block
    // of 16 bytes to whole-block input, and Final would write that past the end of this buffer.
    Bytes out(plaintext.size());
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), out.data(), &written, plaintext.data(),
                          static_cast<int>(plaintext.size())) != 1) {
        libraryFailure("EVP_EncryptUpdate");
    }
    int last = 0;
    // Without padding Final has nothing to write and only confirms that no partial block is left
    // over, so Update must already have filled the whole buffer.
    if (EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1 ||
        static_cast<std::size_t>(written + last) != out.size()) {
        libraryFailure("EVP_EncryptFinal_ex");
    }
    return out;
}

} // namespace makevault
