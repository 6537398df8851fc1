/*
 * Takes an opdata01 blob apart and opens it. split() checks the layout and returns views into the
 * blob; open() then verifies the MAC, decrypts, and strips the padding, which stands in front of
 * the plaintext.
 */
#include "opvault/Opdata01.h"

#include "opvault/Aes256Cbc.h"
#include "opvault/HmacSha256.h"

#include <algorithm>
#include <string_view>

namespace opvault {
namespace {

constexpr std::string_view kMagic = "opdata01";
static_assert(kMagic.size() == Opdata01::kMagicSize);

std::uint64_t loadLittleEndian64(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    // Runs from the last byte to the first, so the first ends up lowest: 02 01 followed by six
    // zeros gives 0x0102, or 258.
    for (std::size_t i = 8; i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

} // namespace

std::expected<Opdata01::Parts, Opdata01::Error>
Opdata01::split(std::span<const std::uint8_t> blob) {
    if (blob.size() < kMinimumSize) {
        return std::unexpected(Error::TooShort);
    }
    if (!std::ranges::equal(blob.first(kMagicSize), kMagic,
                            [](std::uint8_t byte, char c) { return byte == std::uint8_t(c); })) {
        return std::unexpected(Error::NotOpdata01);
    }
    // The parts point into the blob, which must outlive them. The MAC covers everything before it,
    // the header included.
    Parts parts;
    parts.length = loadLittleEndian64(blob.subspan(kMagicSize, 8));
    parts.iv = blob.subspan(kMagicSize + 8, Aes256Cbc::kBlockSize);
    parts.ciphertext = blob.subspan(kHeaderSize, blob.size() - kMinimumSize);
    parts.authenticated = blob.first(blob.size() - kMacSize);
    parts.mac = blob.last(kMacSize);
    if (parts.ciphertext.size() % Aes256Cbc::kBlockSize != 0) {
        return std::unexpected(Error::CiphertextNotBlocks);
    }
    if (parts.length > parts.ciphertext.size()) {
        return std::unexpected(Error::LengthPastEnd);
    }
    // The length was checked first, so this subtraction cannot wrap. A length of 20 in 32 bytes
    // leaves 12 of padding and passes; in 48 bytes it leaves 28 and is refused.
    if (parts.ciphertext.size() - parts.length > Aes256Cbc::kBlockSize) {
        return std::unexpected(Error::PaddingTooLong);
    }
    return parts;
}

std::expected<SecretBytes, Opdata01::Error> Opdata01::open(std::span<const std::uint8_t> blob,
                                                           const KeyPair& keys) {
    const HmacSha256 mac(keys.authentication);
    Aes256Cbc cipher;
    return open(blob, keys.encryption, mac, cipher);
}

// Takes a ready MAC and cipher, so that a caller opening many blobs can use them again.
std::expected<SecretBytes, Opdata01::Error>
Opdata01::open(std::span<const std::uint8_t> blob, std::span<const std::uint8_t> encryptionKey,
               const HmacSha256& mac, Aes256Cbc& cipher) {
    const auto parts = split(blob);
    if (!parts) {
        return std::unexpected(parts.error());
    }
    // Nothing is decrypted until the MAC holds, so a wrong key shows as MacMismatch.
    if (!mac.verify({parts->authenticated}, parts->mac)) {
        return std::unexpected(Error::MacMismatch);
    }
    SecretBytes plaintext(parts->ciphertext.size(), 0);
    if (!cipher.decrypt(encryptionKey, parts->iv, parts->ciphertext, plaintext)) {
        return std::unexpected(Error::DecryptFailed);
    }
    // The random bytes in front go; what is left is the plaintext.
    const auto padding = static_cast<std::ptrdiff_t>(plaintext.size() - parts->length);
    // The ranges may overlap, which is fine when moving towards the front. With 32 bytes and a
    // length of 20, bytes 12 to 31 move to 0 to 19 and the rest is cut off.
    std::move(plaintext.begin() + padding, plaintext.end(), plaintext.begin());
    plaintext.resize(static_cast<std::size_t>(parts->length));
    return plaintext;
}

} // namespace opvault
