/*
 * Adapts one key entry to the unlock step interface, passing the password and control through and
 * translating the entry's outcome.
 */
#include "agilekeychain/EncryptionKeyUnlock.h"

#include "vault/DerivationSpeed.h"
#include "vault/KeyDerivationControl.h"
#include "vault/Pbkdf2HmacSha1.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

EncryptionKeyUnlock::EncryptionKeyUnlock(std::shared_ptr<const EncryptionKey> entry)
    : m_entry(std::move(entry)) {}

std::uint64_t EncryptionKeyUnlock::iterations() const {
    // The setter accepts negative counts, and casting -1 to unsigned would give an enormous
    // number, so anything below 1 reads as 0.
    return m_entry->iterations() > 0 ? static_cast<std::uint64_t>(m_entry->iterations()) : 0;
}

double EncryptionKeyUnlock::iterationsPerSecond() const {
    // Measured once per process.
    static const double rate = sampleIterationsPerSecond([](KeyDerivationControl& control) {
        constexpr std::array<std::uint8_t, 8> salt{};
        std::array<std::uint8_t, 32> out{};
        pbkdf2HmacSha1({}, salt, std::numeric_limits<std::uint32_t>::max(), out, &control);
    });
    return rate;
}

std::optional<std::expected<SecretBytes, UnlockError>>
EncryptionKeyUnlock::unwrapKey(std::string_view password, KeyDerivationControl& control) const {
    auto outcome = m_entry->getDecryptedEncryptionKey(password, control);
    if (!outcome) {
        return std::nullopt;
    }
    // The outer optional is empty for a stopped derivation, the inner expected for a failed one.
    // Any InvalidKey becomes WrongPassword, including one from a blob too short to split.
    if (!*outcome) {
        return std::unexpected(UnlockError::WrongPassword);
    }
    return std::move(**outcome);
}
