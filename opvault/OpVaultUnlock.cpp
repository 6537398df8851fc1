#include "opvault/OpVaultUnlock.h"

#include "opvault/OpVaultReader.h"
#include "opvault/Pbkdf2HmacSha512.h"
#include "vault/KeyDerivationControl.h"

#include <array>
#include <chrono>
#include <limits>
#include <utility>

namespace opvault {

OpVaultUnlock::OpVaultUnlock(Profile profile) : m_profile(std::move(profile)) {}

std::uint64_t OpVaultUnlock::iterations() const {
    return m_profile.iterations;
}

double OpVaultUnlock::iterationsPerSecond() const {
    // A 30 ms sample of the same derivation, once per process: enough to tell seconds from hours.
    static const double rate = [] {
        using Clock = std::chrono::steady_clock;
        constexpr auto sample = std::chrono::milliseconds(30);
        constexpr std::array<std::uint8_t, 16> salt{};
        std::array<std::uint8_t, 64> out{};
        KeyDerivationControl control;
        std::uint64_t done = 0;
        const auto start = Clock::now();
        control.progress = [&](std::uint64_t iterations, std::uint64_t /*total*/) {
            done = iterations;
            if (Clock::now() - start >= sample) {
                control.cancelled = true;
            }
        };
        pbkdf2HmacSha512({}, salt, std::numeric_limits<std::uint32_t>::max(), out, &control);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return seconds > 0 && done > 0 ? static_cast<double>(done) / seconds : 1e6;
    }();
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
        return std::nullopt;
    case OpVaultReader::UnlockError::WrongPassword:
        return std::unexpected(UnlockError::WrongPassword);
    case OpVaultReader::UnlockError::ProfileDamaged:
        break;
    }
    return std::unexpected(UnlockError::KeyFileDamaged);
}

} // namespace opvault
