#pragma once

#include "vault/VaultReader.h"

#include <optional>
#include <string>

// Which vault folder the command line means when no --vault names one: the vault the viewer
// remembers ("vaultPath" and "vaultHost" of its settings file, read only), else the first one the
// viewer's "Choose a Vault" lists: Apps/1Password/1Password.agilekeychain, else an OPVault there
// or at the top (DropboxVaultSearch), in the home directory's Dropbox folder, then in the Dropbox
// folders that ~/.dropbox/info.json records.
class VaultLocator {
public:
    struct Located {
        std::string path;
        VaultReader::Host host;
    };
    // What the search found, and the vault the settings remember when that folder is gone (then
    // the search went on as if none were remembered); empty when none is, or it is there.
    struct Search {
        std::optional<Located> located;
        std::string missingRemembered;
    };

    VaultLocator() = delete;

    // The viewer's settings file: $XDG_CONFIG_HOME (else home + "/.config") +
    // "/Vorrel/Vorrel.conf".
    static std::string settingsPath(const std::string& home);

    // Nothing located when the settings name no existing vault folder and no Dropbox folder
    // holds one.
    static Search locate(const std::string& home);
};
