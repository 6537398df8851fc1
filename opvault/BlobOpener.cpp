/*
 * Keeps the encryption key, MAC state and cipher context together and lends them to each
 * Opdata01::open call.
 */
#include "opvault/BlobOpener.h"

#include "vault/JsonParser.h"

#include <string_view>

namespace opvault {

BlobOpener::BlobOpener(const KeyPair& keys)
    : m_encryptionKey(keys.encryption), m_mac(keys.authentication) {}

std::expected<SecretBytes, Opdata01::Error> BlobOpener::open(std::span<const std::uint8_t> blob) {
    return Opdata01::open(blob, m_encryptionKey, m_mac, m_cipher);
}

// A failed MAC, malformed JSON and a non-object such as an array all give the same empty result;
// callers needing the reason use open.
std::optional<nlohmann::json> BlobOpener::openObject(std::span<const std::uint8_t> blob) {
    const auto plaintext = open(blob);
    if (!plaintext) {
        return std::nullopt;
    }
    auto object = JsonParser::parse(
        std::string_view(reinterpret_cast<const char*>(plaintext->data()), plaintext->size()));
    if (!object || !object->is_object()) {
        return std::nullopt;
    }
    return object;
}

} // namespace opvault
