/*
 * Finds the user's Dropbox folders by joining the fixed location with the paths read from the
 * client's JSON record, and tells which of them contains a given path. The list from all() is
 * meant to be passed to holding(), which compares text only and does not touch the file system.
 */
#include "vault/DropboxFolders.h"

#include "vault/FileReader.h"
#include "vault/JsonMember.h"
#include "vault/JsonParser.h"

#include <algorithm>
#include <cstddef>

namespace {

// info.json is a few hundred bytes; anything far larger is not the Dropbox client's.
constexpr std::size_t maxInfoSize = std::size_t{1} << 20;

// The character after the prefix must be a slash: "/h/Dropbox" holds "/h/Dropbox/a" but not
// "/h/Dropbox2/a". A folder does not hold itself.
bool holds(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.size() <= folder.size() ||
        path.compare(0, folder.size(), folder) != 0) {
        return false;
    }
    return folder.back() == '/' || path[folder.size()] == '/';
}

} // namespace

std::vector<DropboxFolders::Folder> DropboxFolders::recorded(const std::string& home) {
    const auto bytes = FileReader::readAll(home + "/.dropbox/info.json", maxInfoSize);
    if (!bytes) {
        return {};
    }
    const auto document = JsonParser::parse(*bytes);
    if (!document || !document->is_object()) {
        return {};
    }
    std::vector<Folder> folders;
    for (const auto& [key, account] : {std::pair{"personal", Folder::Account::Personal},
                                       std::pair{"business", Folder::Account::Business}}) {
        const nlohmann::json* entry = objectMember(*document, key);
        const std::string* path = entry == nullptr ? nullptr : stringMember(*entry, "path");
        if (path != nullptr && !path->empty()) {
            folders.push_back({account, *path});
        }
    }
    return folders;
}

// The first match wins. The pointer refers into `folders`, so it is valid only while that vector
// lives unchanged.
const DropboxFolders::Folder* DropboxFolders::holding(const std::vector<Folder>& folders,
                                                      const std::string& path) {
    const auto found = std::ranges::find_if(
        folders, [&path](const Folder& folder) { return holds(folder.path, path); });
    return found == folders.end() ? nullptr : &*found;
}

std::vector<DropboxFolders::Folder> DropboxFolders::all(const std::string& home) {
    std::vector<Folder> folders{{Folder::Account::Personal, home + "/Dropbox"}};
    for (Folder& folder : recorded(home)) {
        // Compares exact text with the fixed folder only; two recorded entries with the same path
        // both stay.
        if (folder.path != folders.front().path) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}
