/*
 * Works out which folders belong to the user's Dropbox and whether a path lies inside one of them.
 * The list starts with the fixed folder under the home directory, followed by what the client's
 * info.json records. Missing or malformed JSON adds nothing, so callers still get the fixed
 * folder.
 */
#include "discovery/DropboxFolders.h"

#include "vault/FileReader.h"

#include <algorithm>
#include <cstddef>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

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
    QJsonParseError error{};
    // fromRawData does not copy, so `bytes` has to outlive the parse.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return {};
    }
    std::vector<Folder> folders;
    const QJsonObject info = document.object();
    for (const auto& [key, account] : {std::pair{"personal", Folder::Account::Personal},
                                       std::pair{"business", Folder::Account::Business}}) {
        // A missing account yields an empty object and then an undefined value, which isString
        // rejects.
        const QJsonValue path =
            info.value(QLatin1String(key)).toObject().value(QLatin1String("path"));
        if (path.isString() && !path.toString().isEmpty()) {
            folders.push_back({account, path.toString().toStdString()});
        }
    }
    return folders;
}

// The result points into `folders`, so the caller must keep that vector alive and unchanged while
// using it. The first match wins.
const DropboxFolders::Folder* DropboxFolders::holding(const std::vector<Folder>& folders,
                                                      const std::string& path) {
    const auto found = std::ranges::find_if(
        folders, [&path](const Folder& folder) { return holds(folder.path, path); });
    return found == folders.end() ? nullptr : &*found;
}

// The fixed folder is at index 0 whether or not it exists; the selection scene relies on this and
// starts its second search at index 1.
std::vector<DropboxFolders::Folder> DropboxFolders::all(const std::string& home) {
    std::vector<Folder> folders{{Folder::Account::Personal, home + "/Dropbox"}};
    for (Folder& folder : recorded(home)) {
        if (folder.path != folders.front().path) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}
