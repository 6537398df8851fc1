/*
 * Replaces shared names in two rounds of counting. The first swaps a name that occurs more than
 * once for the name of the holding folder; the second counts the outcome and adds the full path
 * where a swapped name is still shared. The vectors run parallel to the input, so result i belongs
 * to vault i. Paths are handled as text, without reading the disk.
 */
#include "discovery/VaultNameDisambiguator.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The folder that holds the vault, as the user knows it: the Dropbox folder for
// DROPBOX/Apps/1Password/VAULT, the vault folder's parent otherwise.
std::filesystem::path holder(const std::string& vaultPath) {
    std::filesystem::path path = std::filesystem::path(vaultPath).lexically_normal();
    // Normalising keeps a trailing slash, and "/a/v.opvault/" then has an empty filename; without
    // this step its parent would be the vault folder itself.
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    std::filesystem::path parent = path.parent_path();
    if (parent.filename() == "1Password" && parent.parent_path().filename() == "Apps") {
        return parent.parent_path().parent_path();
    }
    return parent;
}

template <typename Key> std::map<std::string, int> counts(const std::vector<Key>& keys) {
    std::map<std::string, int> counted;
    for (const auto& key : keys) {
        ++counted[key];
    }
    return counted;
}

} // namespace

namespace VaultNameDisambiguator {

std::vector<std::string> distinctNames(const std::vector<Named>& vaults) {
    std::vector<std::string> names;
    names.reserve(vaults.size());
    for (const Named& vault : vaults) {
        names.push_back(vault.name);
    }
    const auto byName = counts(names);
    std::vector<std::string> longer = names;
    for (std::size_t i = 0; i < vaults.size(); ++i) {
        if (byName.at(names[i]) > 1) {
            const std::string folder = holder(vaults[i].path).filename().string();
            // A vault directly under "/" has a holder without a filename; it keeps its name for
            // the second round.
            if (!folder.empty()) {
                longer[i] = folder;
            }
        }
    }
    // Names that were unique from the start are counted too: a swapped name that collides with one
    // of them gets the path, while the unique one stays as it is.
    const auto byLonger = counts(longer);
    for (std::size_t i = 0; i < vaults.size(); ++i) {
        if (byName.at(names[i]) > 1 && byLonger.at(longer[i]) > 1) {
            longer[i] = names[i] + " (" + holder(vaults[i].path).string() + ")";
        }
    }
    return longer;
}

} // namespace VaultNameDisambiguator
