#pragma once

#include "vault/SecretBytes.h"
#include "vault/VaultErrors.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

struct KeyDerivationControl;

// What unlocking a vault needs once its key file is read: the wrapped key and how to unwrap it
// with the master password. A copy that shares nothing with its vault, so that the slow key
// derivation can run on another thread while the vault stays with the thread that owns it.
class UnlockStep {
public:
    UnlockStep() = default;
    UnlockStep(const UnlockStep&) = delete;
    UnlockStep& operator=(const UnlockStep&) = delete;
    virtual ~UnlockStep();

    // The key derivation's iteration count, as the key file asks for it.
    virtual std::uint64_t iterations() const = 0;
    // About how many of those iterations this computer derives a second (measured once).
    virtual double iterationsPerSecond() const = 0;

    // Unwraps the vault's key with the master password (UTF-8): the key material the vault
    // takes with VaultReader::acceptKey, or WrongPassword. Empty when `control` stopped it. Safe
    // on any thread.
    virtual std::optional<std::expected<SecretBytes, UnlockError>>
    unwrapKey(std::string_view password, KeyDerivationControl& control) const = 0;
};
