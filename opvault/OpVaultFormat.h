#pragma once

#include "vault/VaultFormat.h"

namespace opvault {

// The OPVault folder format: NAME.opvault with default/profile.js.
class OpVaultFormat : public VaultFormat {
public:
    std::string_view folderSuffix() const override;
    std::string keyFileName() const override;
    std::shared_ptr<VaultReader> open(std::string path, VaultReader::Host host) const override;
};

} // namespace opvault
