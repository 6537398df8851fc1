#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class FolderTree;
class ListedItem;
struct DecryptedItem;

// One item as every export format sees it: the columns all password managers share (title,
// username, password, URLs, notes) and every other field the item holds.
struct ExportRecord {
    enum class Kind { Login, SecureNote, Card, Identity, Other };
    // Folder titles from the outermost down.
    using FolderPath = std::vector<std::string>;

    struct Field {
        // What the payload calls it ("ccnum"); empty when it has no name of its own.
        std::string name;
        // What the viewer labels it ("number"); unique within the record.
        std::string label;
        std::string value;
        bool concealed = false;
    };

    // The parts of an address field, for formats that keep them apart.
    struct Address {
        std::string street, city, state, zip, country;
    };

    Kind kind = Kind::Other;
    std::string identifier;
    std::string type;
    // What a person calls the type ("Login", of the type table); the type itself when unknown.
    std::string typeName;
    // The titles of the folders it is filed in, outermost first ({"Personal", "Health"}), and
    // the same joined by "/"; empty for none. A trashed item keeps its folder.
    FolderPath folderPath;
    std::string folder;
    bool trashed = false;
    bool favourite = false;
    std::vector<std::string> tags;
    std::string title;
    std::string username;
    std::string password;
    // The website first, then further addresses of a login.
    std::vector<std::string> urls;
    std::string notes;
    // The seed of its first one-time password as an otpauth URI (content/OneTimePasswordField.h);
    // empty for none. The field that holds it is among `fields` too.
    std::string oneTimePassword;
    std::vector<Field> fields;
    Address address;
    // Unix seconds from the item file ("createdAt", "updatedAt"); 0 when it holds none.
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
    // The payload's "passwordHistory": earlier passwords and when they were replaced (Unix
    // seconds, 0 when unknown), as the vault lists them (see ItemContent).
    struct OldPassword {
        std::string password;
        std::int64_t time = 0;
    };
    std::vector<OldPassword> passwordHistory;
    // The files attached to the item, decrypted, for the formats that hold them: each under a
    // name unique within the record.
    struct Attachment {
        std::string name;
        std::string contents;
    };
    std::vector<Attachment> attachments;

    // Unix seconds as ISO 8601 in UTC with milliseconds ("2019-06-02T10:00:00.000Z").
    static std::string isoTime(std::int64_t seconds);

    // From a listed item and its decryption, as readItemContent shows the item; the listing's
    // location stands in for a payload without a website. `folders` are the vault's.
    static ExportRecord from(const ListedItem& item, const DecryptedItem& decrypted,
                             const FolderTree& folders);

    // The name of one item of `type` ("Secure Note", of the type table); the type itself when
    // unknown, "Other" for none.
    static std::string typeNameOf(std::string_view type);

    // Whether an item of `type` is exported at all: folders and deleted items are not.
    static bool isExported(std::string_view type);

    // Overwrites every secret the record holds.
    void wipe();
};
