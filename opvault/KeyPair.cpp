/*
 * Makes key pairs from 64 bytes, either given directly or taken as the SHA-512 digest of longer or
 * shorter material.
 */
#include "opvault/KeyPair.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>

namespace opvault {

std::optional<KeyPair> KeyPair::split(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 2 * kHalfSize) {
        return std::nullopt;
    }
    return KeyPair{secretCopy(bytes.first(kHalfSize)), secretCopy(bytes.subspan(kHalfSize))};
}

KeyPair KeyPair::fromDigestOf(std::span<const std::uint8_t> material) {
    // Sized for the largest digest OpenSSL makes; the real length comes back in `length`.
    SecretBytes digest(EVP_MAX_MD_SIZE, 0);
    unsigned int length = 0;
    if (EVP_Digest(material.data(), material.size(), digest.data(), &length, EVP_sha512(),
                   nullptr) != 1 ||
        length != 2 * kHalfSize) {
        // Only a library that cannot hash (out of memory) gets here.
        throw std::runtime_error("SHA-512 failed");
    }
    // split accepts exactly 64 bytes, which the check above has established, so its result is
    // never empty here.
    digest.resize(length);
    return *split(digest);
}

} // namespace opvault
