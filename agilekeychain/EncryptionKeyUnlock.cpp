#include "agilekeychain/EncryptionKeyUnlock.h"

#include "vault/KeyDerivationControl.h"
#include "vault/Pbkdf2HmacSha1.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>

EncryptionKeyUnlock::EncryptionKeyUnlock(std::shared_ptr<const EncryptionKey> entry)
    : m_entry(std::move(entry)) {}

std::uint64_t EncryptionKeyUnlock::iterations() const {
    return m_entry->iterations() > 0 ? static_cast<std::uint64_t>(m_entry->iterations()) : 0;
}

double EncryptionKeyUnlock::iterationsPerSecond() const {
    // A 30 ms sample of the same derivation, once per process: enough to tell seconds from hours.
    static const double rate = [] {
        using Clock = std::chrono::steady_clock;
        constexpr auto sample = std::chrono::milliseconds(30);
        constexpr std::array<std::uint8_t, 8> salt{};
        std::array<std::uint8_t, 32> out{};
        KeyDerivationControl control;
        std::uint64_t done = 0;
        const auto start = Clock::now();
        control.progress = [&](std::uint64_t iterations, std::uint64_t /*total*/) {
            done = iterations;
            if (Clock::now() - start >= sample) {
                control.cancelled = true;
            }
        };
        pbkdf2HmacSha1({}, salt, std::numeric_limits<std::uint32_t>::max(), out, &control);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return seconds > 0 && done > 0 ? static_cast<double>(done) / seconds : 1e6;
    }();
    return rate;
}

std::optional<std::expected<SecretBytes, UnlockError>>
EncryptionKeyUnlock::unwrapKey(std::string_view password, KeyDerivationControl& control) const {
    auto outcome = m_entry->getDecryptedEncryptionKey(password, control);
    if (!outcome) {
        return std::nullopt;
    }
    if (!*outcome) {
        return std::unexpected(UnlockError::WrongPassword);
    }
    return std::move(**outcome);
}
