#pragma once

#include <string>
#include <vector>

// Names for a list of vaults that tell them apart. A vault whose name no other vault in the list
// shares keeps it; vaults of the same name (two Dropbox folders' vaults are both "Dropbox") get
// the name of the folder that holds them after it: the Dropbox folder's own name for a vault in
// its Apps/1Password folder, else the vault folder's parent. Where even that is shared, the
// holding folder's whole path.
namespace VaultNameDisambiguator {

struct Named {
    std::string name;
    std::string path;
};

std::vector<std::string> distinctNames(const std::vector<Named>& vaults);

} // namespace VaultNameDisambiguator
