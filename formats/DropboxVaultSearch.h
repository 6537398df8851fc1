#pragma once

#include <string>
#include <vector>

// Where in a Dropbox folder vaults of the newer format lie: NAME.opvault folders (each holding its
// profile) in the folder's Apps/1Password, then at its top, each group by name. The agile keychain
// has its one fixed place (Apps/1Password/1Password.agilekeychain), which the callers look at
// first. Reads nothing but the two folders' entries; a folder that cannot be listed holds none.
class DropboxVaultSearch {
public:
    DropboxVaultSearch() = delete;

    static std::vector<std::string> opVaults(const std::string& dropboxFolder);
};
