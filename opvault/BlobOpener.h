#pragma once

#include "opvault/Aes256Cbc.h"
#include "opvault/HmacSha256.h"
#include "opvault/KeyPair.h"
#include "opvault/Opdata01.h"

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

namespace opvault {

// Opens many opdata01 blobs under one key pair (the overview keys of a listing): the MAC key is
// hashed into its states once and the cipher fetched once. Not for use from two threads at once.
class BlobOpener {
public:
    explicit BlobOpener(const KeyPair& keys);

    std::expected<SecretBytes, Opdata01::Error> open(std::span<const std::uint8_t> blob);

    // The blob's plaintext parsed as a JSON object; empty when the blob does not open or its
    // plaintext is not a JSON object.
    std::optional<nlohmann::json> openObject(std::span<const std::uint8_t> blob);

    const HmacSha256& mac() const { return m_mac; }

private:
    SecretBytes m_encryptionKey;
    HmacSha256 m_mac;
    Aes256Cbc m_cipher;
};

} // namespace opvault
