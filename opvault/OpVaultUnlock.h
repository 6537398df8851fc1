#pragma once

#include "opvault/Profile.h"
#include "vault/UnlockStep.h"

namespace opvault {

// Unlocking an OPVault: the profile's PBKDF2-HMAC-SHA512, then its two key blobs. Holds a copy of
// the profile, so that the derivation can run on another thread.
class OpVaultUnlock : public UnlockStep {
public:
    explicit OpVaultUnlock(Profile profile);

    std::uint64_t iterations() const override;
    double iterationsPerSecond() const override;
    // The key material is the master and overview keys (OpVaultReader::deriveKeys). A failing
    // overviewKey blob is a damaged key file, never a wrong password.
    std::optional<std::expected<SecretBytes, UnlockError>>
    unwrapKey(std::string_view password, KeyDerivationControl& control) const override;

private:
    Profile m_profile;
};

} // namespace opvault
