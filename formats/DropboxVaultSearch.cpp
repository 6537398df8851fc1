/*
 * Lists the vault folders of one format in a Dropbox folder by scanning two directories, without
 * descending further, and sorting each scan separately.
 */
#include "formats/DropboxVaultSearch.h"

#include "opvault/OpVaultFormat.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace {

// The recognised vaults directly in `directory`, by name. Plain concatenation, no normalisation:
// the path shown is the path the vault gets.
std::vector<std::string> recognisedIn(const std::string& directory) {
    static const opvault::OpVaultFormat format;
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    // The error_code overloads keep an unreadable directory from throwing: the loop ends, and the
    // names gathered so far are still returned.
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        std::string path = directory;
        path += '/';
        path += name;
        if (name.ends_with(format.folderSuffix()) && format.recognises(path)) {
            names.push_back(name);
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable; it
    // compares bytes, putting "B.opvault" before "a.opvault".
    std::ranges::sort(names);
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) {
        std::string path = directory;
        path += '/';
        path += name;
        paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace

std::vector<std::string> DropboxVaultSearch::opVaults(const std::string& dropboxFolder) {
    std::vector<std::string> found = recognisedIn(dropboxFolder + "/Apps/1Password");
    // Appended unsorted, so Z.opvault in Apps/1Password still precedes A.opvault at the top.
    std::ranges::move(recognisedIn(dropboxFolder), std::back_inserter(found));
    return found;
}
