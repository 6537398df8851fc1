#pragma once

#include "vault/VaultFormat.h"

// The agile-keychain folder format: NAME.agilekeychain with data/default/encryptionKeys.js.
class AgileKeychainFormat : public VaultFormat {
public:
    std::string_view folderSuffix() const override;
    std::string keyFileName() const override;
    std::shared_ptr<VaultReader> open(std::string path, VaultReader::Host host) const override;
};
