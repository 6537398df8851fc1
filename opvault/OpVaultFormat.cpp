/*
 * Supplies the folder suffix and key file name of an OPVault, and opens a path as a still locked
 * OpVault.
 */
#include "opvault/OpVaultFormat.h"

#include "opvault/OpVault.h"

namespace opvault {

std::string_view OpVaultFormat::folderSuffix() const {
    return ".opvault";
}

std::string OpVaultFormat::keyFileName() const {
    return OpVault::kKeyFileName;
}

std::shared_ptr<VaultReader> OpVaultFormat::open(std::string path, VaultReader::Host host) const {
    return OpVault::make(std::move(path), host);
}

} // namespace opvault
