// SHA256_Init, SHA256_Update and SHA256_Final are deprecated since OpenSSL 3 in favour of EVP,
// whose HMAC fetches its algorithm and keys a fresh context on every call; copying a saved
// SHA-256 state is what makes the many small MACs of a listing cheap. Only this file uses them.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "opvault/HmacSha256.h"

#include "vault/SecretBytes.h"

#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <stdexcept>

namespace opvault {

#ifndef OPENSSL_NO_DEPRECATED_3_0

struct HmacSha256::States {
    SHA256_CTX inner; // after hashing the key block XOR ipad
    SHA256_CTX outer; // after hashing the key block XOR opad
};

void HmacSha256::StatesDeleter::operator()(States* states) const noexcept {
    OPENSSL_cleanse(states, sizeof *states);
    delete states;
}

HmacSha256::HmacSha256(std::span<const std::uint8_t> key) : m_states(new States{}) {
    std::array<std::uint8_t, SHA256_CBLOCK> pad{};
    // K0 of RFC 2104: the key padded with zeros to a block, hashed first when longer than one.
    if (key.size() > pad.size()) {
        SHA256(key.data(), key.size(), pad.data());
    } else {
        std::ranges::copy(key, pad.begin());
    }
    for (auto& byte : pad) {
        byte ^= 0x36;
    }
    SHA256_Init(&m_states->inner);
    SHA256_Update(&m_states->inner, pad.data(), pad.size());
    for (auto& byte : pad) {
        byte ^= 0x36 ^ 0x5c;
    }
    SHA256_Init(&m_states->outer);
    SHA256_Update(&m_states->outer, pad.data(), pad.size());
    OPENSSL_cleanse(pad.data(), pad.size());
}

HmacSha256::Mac HmacSha256::mac(std::initializer_list<std::span<const std::uint8_t>> parts) const {
    SHA256_CTX context = m_states->inner;
    for (const auto part : parts) {
        SHA256_Update(&context, part.data(), part.size());
    }
    Mac digest{};
    SHA256_Final(digest.data(), &context);
    context = m_states->outer;
    SHA256_Update(&context, digest.data(), digest.size());
    SHA256_Final(digest.data(), &context);
    OPENSSL_cleanse(&context, sizeof context);
    return digest;
}

#else

// An OpenSSL built without its deprecated interfaces: the key is kept, and each MAC is one call of
// the library's own HMAC.
struct HmacSha256::States {
    SecretBytes key;
};

void HmacSha256::StatesDeleter::operator()(States* states) const noexcept {
    delete states; // the key wipes itself
}

HmacSha256::HmacSha256(std::span<const std::uint8_t> key)
    : m_states(new States{SecretBytes(key.begin(), key.end())}) {}

HmacSha256::Mac HmacSha256::mac(std::initializer_list<std::span<const std::uint8_t>> parts) const {
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> algorithm(
        EVP_MAC_fetch(nullptr, "HMAC", nullptr), &EVP_MAC_free);
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(
        algorithm ? EVP_MAC_CTX_new(algorithm.get()) : nullptr, &EVP_MAC_CTX_free);
    char digestName[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digestName, 0),
                                 OSSL_PARAM_construct_end()};
    Mac digest{};
    std::size_t length = 0;
    bool ok = context &&
              EVP_MAC_init(context.get(), m_states->key.data(), m_states->key.size(), params) == 1;
    for (const auto part : parts) {
        ok = ok && EVP_MAC_update(context.get(), part.data(), part.size()) == 1;
    }
    ok = ok && EVP_MAC_final(context.get(), digest.data(), &length, digest.size()) == 1;
    if (!ok || length != digest.size()) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return digest;
}

#endif

HmacSha256::~HmacSha256() = default;

bool HmacSha256::verify(std::initializer_list<std::span<const std::uint8_t>> parts,
                        std::span<const std::uint8_t> expected) const {
    Mac computed = mac(parts);
    const bool same = expected.size() == computed.size() &&
                      CRYPTO_memcmp(computed.data(), expected.data(), computed.size()) == 0;
    OPENSSL_cleanse(computed.data(), computed.size());
    return same;
}

} // namespace opvault
