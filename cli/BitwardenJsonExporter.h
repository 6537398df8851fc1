#pragma once

#include "cli/ExportRecord.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Bitwarden's unencrypted JSON export: {"encrypted": false, "folders": [...], "items": [...]}.
// Logins are type 1, secure notes 2, cards 3, identities 4; other item types become logins when
// they hold a username or password, else secure notes. The vault's folders are Bitwarden folders
// (a trashed item goes to a folder "Trash"); every field without a place of its own is a custom
// field, type 1 (hidden) when concealed, else 0 (text).
class BitwardenJsonExporter {
public:
    struct Folder {
        std::string identifier;
        std::string name;
    };

    BitwardenJsonExporter() = delete;

    static std::string write(const std::vector<ExportRecord>& records);

    static nlohmann::json document(const std::vector<ExportRecord>& records);

    // An identifier as a GUID (8-4-4-4-12 lower-case hex digits) when it is 32 hex digits; else
    // a GUID made from its MD5.
    static std::string guidOf(const std::string& identifier);

    // Bitwarden's name of a card brand from the vault's ("mc" → "Mastercard"); "Other" when
    // unknown, empty for empty.
    static std::string brandOf(const std::string& vaultBrand);
};
