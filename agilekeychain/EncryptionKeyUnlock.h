/*
 * Declares an unlock step that shares ownership of one key entry and reads everything it reports
 * about that entry from it.
 */
#pragma once

#include "agilekeychain/EncryptionKey.h"
#include "vault/UnlockStep.h"

#include <memory>

// Unlocking an agile keychain: the key file's selected entry, unwrapped with PBKDF2-HMAC-SHA1.
class EncryptionKeyUnlock : public UnlockStep {
public:
    explicit EncryptionKeyUnlock(std::shared_ptr<const EncryptionKey> entry);

    const EncryptionKey& entry() const { return *m_entry; }

    std::uint64_t iterations() const override;
    double iterationsPerSecond() const override;
    std::optional<std::expected<SecretBytes, UnlockError>>
    unwrapKey(std::string_view password, KeyDerivationControl& control) const override;

private:
    // Must not be null, as the methods dereference it unchecked.
    std::shared_ptr<const EncryptionKey> m_entry;
};
