#pragma once

#include <string>
#include <vector>

// The Dropbox folders of this user: the fixed one (home + "/Dropbox") and those the Dropbox
// client records in home + "/.dropbox/info.json", an object whose "personal" and "business"
// members each hold the folder's "path". A missing, unreadable or damaged info.json, and an
// entry without a usable path, are skipped without a word.
class DropboxFolders {
public:
    struct Folder {
        enum class Account { Personal, Business };
        Account account;
        std::string path;
    };

    DropboxFolders() = delete;

    // The folders info.json records, "personal" first, then "business".
    static std::vector<Folder> recorded(const std::string& home);

    // The Dropbox folder that holds `path` (at any depth), or nullptr when none does: the fixed
    // folder counts as the personal one.
    static const Folder* holding(const std::vector<Folder>& folders, const std::string& path);

    // The fixed folder followed by the recorded ones that differ from it.
    static std::vector<Folder> all(const std::string& home);
};
