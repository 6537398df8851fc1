/*
 * Adapts OpVaultReader::deriveKeys() to the general unlock step, working from its own copy of the
 * profile and translating the reader's errors into the step's.
 */
#include "opvault/OpVaultUnlock.h"

#include "opvault/OpVaultReader.h"
#include "opvault/Pbkdf2HmacSha512.h"
#include "vault/DerivationSpeed.h"
#include "vault/KeyDerivationControl.h"

#include <array>
#include <limits>
#include <utility>

namespace opvault {

OpVaultUnlock::OpVaultUnlock(Profile profile) : m_profile(std::move(profile)) {}

std::uint64_t OpVaultUnlock::iterations() const {
    return m_profile.iterations;
}

double OpVaultUnlock::iterationsPerSecond() const {
    // Measured once per process.
    static const double rate = sampleIterationsPerSecond([](KeyDerivationControl& control) {
        // The highest 32-bit count keeps the derivation running until the control stops it, so the
        // sample is not cut short by the work being done.
        constexpr std::array<std::uint8_t, 16> salt{};
        std::array<std::uint8_t, 64> out{};
        pbkdf2HmacSha512({}, salt, std::numeric_limits<std::uint32_t>::max(), out, &control);
    });
    return rate;
}

std::optional<std::expected<SecretBytes, UnlockError>>
OpVaultUnlock::unwrapKey(std::string_view password, KeyDerivationControl& control) const {
    auto keys = OpVaultReader::deriveKeys(m_profile, password, &control);
    if (keys) {
        return std::move(*keys);
    }
    switch (keys.error()) {
    case OpVaultReader::UnlockError::Cancelled:
        // A stop is neither a key nor an error, so it is the empty optional; the inner expected is
        // left for real outcomes.
        return std::nullopt;
    case OpVaultReader::UnlockError::WrongPassword:
        return std::unexpected(UnlockError::WrongPassword);
    case OpVaultReader::UnlockError::ProfileDamaged:
        break;
    }
    return std::unexpected(UnlockError::KeyFileDamaged);
}

} // namespace opvault
