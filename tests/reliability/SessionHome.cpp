/*
 * Places the vault inside the temporary home and fills in the description's defaults before the
 * vault writer gets it.
 */
#include "tests/reliability/SessionHome.h"

#include "tools/make-vault/VaultWriter.h"

#include <system_error>

namespace reliability {

std::filesystem::path SessionHome::vaultFolder() const {
    return dropbox() / "Apps" / "1Password" / "1Password.agilekeychain";
}

void SessionHome::writeVault(nlohmann::json description) const {
    if (!description.contains("password")) {
        description["password"] = password;
    }
    if (!description.contains("iterations")) {
        description["iterations"] = 2;
    }
    makevault::writeVault(vaultFolder(), description);
}

void SessionHome::forgetVault() const {
    // With an error code, `remove` does not throw; a settings file that does not exist yet is no
    // failure.
    std::error_code ignored;
    std::filesystem::remove(settingsFile(), ignored);
}

} // namespace reliability
