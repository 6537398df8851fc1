/*
 * Gives the folder suffix and key file path that mark this vault format, and leaves the opening
 * itself to Vault::initWithPath.
 */
#include "agilekeychain/AgileKeychainFormat.h"

#include "agilekeychain/Vault.h"

std::string_view AgileKeychainFormat::folderSuffix() const {
    return ".agilekeychain";
}

std::string AgileKeychainFormat::keyFileName() const {
    return "data/default/encryptionKeys.js";
}

std::shared_ptr<VaultReader> AgileKeychainFormat::open(std::string path,
                                                       VaultReader::Host host) const {
    return Vault::initWithPath(std::move(path), host);
}
