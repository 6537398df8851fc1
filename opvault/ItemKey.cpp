/*
 * Opens an item's wrapped key pair with the master pair, checking the MAC over IV and ciphertext
 * before anything is decrypted.
 */
#include "opvault/ItemKey.h"

#include "opvault/Aes256Cbc.h"
#include "opvault/HmacSha256.h"

namespace opvault {

std::expected<KeyPair, ItemKey::Error> ItemKey::unwrap(std::span<const std::uint8_t> wrapped,
                                                       const KeyPair& master) {
    if (wrapped.size() != kWrappedSize) {
        return std::unexpected(Error::WrongSize);
    }
    // The size check makes these slices exact: bytes 0-15, 16-79 and 80-111.
    const auto iv = wrapped.first(Aes256Cbc::kBlockSize);
    const auto ciphertext = wrapped.subspan(Aes256Cbc::kBlockSize, 2 * KeyPair::kHalfSize);
    const auto mac = wrapped.last(HmacSha256::kSize);
    if (!HmacSha256(master.authentication).verify({iv, ciphertext}, mac)) {
        return std::unexpected(Error::MacMismatch);
    }
    SecretBytes key(ciphertext.size(), 0);
    if (!Aes256Cbc().decrypt(master.encryption, iv, ciphertext, key)) {
        return std::unexpected(Error::DecryptFailed);
    }
    // split is empty only for a length other than 64, and the ciphertext slice fixes this one at
    // 64.
    return *KeyPair::split(key);
}

} // namespace opvault
