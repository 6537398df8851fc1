/*
 * Supplies the defaults formats share: no password hint, and a blocking unlock that chains the
 * three steps.
 */
#include "vault/VaultReader.h"

#include "vault/KeyDerivationControl.h"

VaultReader::~VaultReader() = default;

std::optional<std::string> VaultReader::passwordHint() const {
    return std::nullopt;
}

std::expected<void, UnlockError> VaultReader::unlock(std::string_view password) {
    const auto step = prepareUnlock();
    if (!step) {
        return std::unexpected(step.error());
    }
    KeyDerivationControl uncancelled;
    auto key = (*step)->unwrapKey(password, uncancelled);
    // An empty outer optional means the derivation was stopped; UnlockError has no value for that,
    // so WrongPassword stands in.
    if (!key || !*key) {
        return std::unexpected(key ? key->error() : UnlockError::WrongPassword);
    }
    acceptKey(std::move(**key));
    return {};
}
