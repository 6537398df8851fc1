#pragma once

#include "cli/ExportRecord.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Bitwarden's unencrypted JSON export: {"encrypted": false, "folders": [...], "items": [...]}.
// Logins are type 1, secure notes 2, cards 3, identities 4; other item types become logins when
// they hold a username or password, else secure notes (with their type in a custom field). The
// vault's folders are Bitwarden folders named by their paths ("Personal/Health"), every level
// listed; a trashed item goes to a folder "Trash". Favourites are "favorite"; tags and every field
// without a place of its own are custom fields, type 1 (hidden) when concealed, else 0 (text).
class BitwardenJsonExporter {
public:
    struct Folder {
        std::string identifier;
        std::string name;
    };

    BitwardenJsonExporter() = delete;

    // `folders`: every folder path of the vault, so that a folder without items is kept.
    static std::string write(const std::vector<ExportRecord>& records,
                             const std::vector<ExportRecord::FolderPath>& folders);

    static nlohmann::json document(const std::vector<ExportRecord>& records,
                                   const std::vector<ExportRecord::FolderPath>& folders);

    static constexpr const char* trashFolder = "Trash";

    // An identifier as a GUID (8-4-4-4-12 lower-case hex digits) when it is 32 hex digits; else
    // a GUID made from its MD5.
    static std::string guidOf(const std::string& identifier);

    // Bitwarden's name of a card brand from the vault's ("mc" → "Mastercard"); "Other" when
    // unknown, empty for empty.
    static std::string brandOf(const std::string& vaultBrand);
};
