/*
 * Derives a vault's display name from its path. The last path component loses a format's suffix,
 * and unless "1Password" is left, that is the answer. For the generic name the host decides: a
 * Dropbox vault gets a Dropbox label, any other the name of the folder around it. The helpers
 * return views into the caller's path, so the result is copied into a string of its own.
 */
#include "discovery/VaultName.h"

#include "formats/VaultFormats.h"
#include "vault/DropboxFolders.h"

#include <string_view>

#include <QCoreApplication>
#include <QString>

namespace {

// The last component of a path, trailing slashes ignored.
std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "/a/b/" gives "/a"; "/b" and a bare "b" both give an empty view.
std::string_view parentOf(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

} // namespace

std::string VaultName::of(const std::string& path, VaultReader::Host host,
                          const std::string& home) {
    std::string_view name = lastComponent(path);
    for (const VaultFormat* format : VaultFormats::all()) {
        const std::string_view suffix = format->folderSuffix();
        // A folder called just ".opvault" keeps its name instead of ending up with an empty one.
        if (name.ends_with(suffix) && name.size() > suffix.size()) {
            name.remove_suffix(suffix.size());
            break;
        }
    }
    if (name != "1Password") {
        return std::string(name);
    }
    if (host == VaultReader::Host::Dropbox) {
        // The list is a named variable so that it is still alive when the found folder's account
        // is read.
        const auto folders = DropboxFolders::all(home);
        const DropboxFolders::Folder* folder = DropboxFolders::holding(folders, path);
        return folder != nullptr && folder->account == DropboxFolders::Folder::Account::Business
                   ? QCoreApplication::translate("VaultName", "Dropbox (business)").toStdString()
                   : std::string("Dropbox");
    }
    // "/data/Work/1Password.opvault" becomes "Work"; "/1Password.opvault" has no named parent and
    // stays "1Password".
    const std::string_view parent = lastComponent(parentOf(path));
    return parent.empty() || parent == "/" ? std::string(name) : std::string(parent);
}
