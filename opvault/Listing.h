#pragma once

#include "vault/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace opvault {

// What a listing names a damaged part by, and what is wrong with it. Each damaged part is left
// out of the listing on its own; the rest is listed.
enum class DamageKind {
    FileUnreadable,      // a band file or folders.js that cannot be read (a folder, too large, ...)
    FileIsLink,          // such a file, or its folder, is a symbolic link, which is not followed
    FileDamaged,         // such a file that is not its wrapper around a JSON object
    ItemDamaged,         // an item whose members are missing, mistyped, or whose `hmac` fails
    OverviewDamaged,     // an item whose overview does not open (MAC) or is not a JSON object
    FolderDamaged,       // a folder whose members or overview are damaged
    FolderParentInvalid, // a folder naming a parent that is missing or encloses it: kept at the top
    AttachmentDamaged,   // an attachment file that cannot be read or taken apart, or whose
                         // overview does not open
    AttachmentIsLink,    // an attachment file that is a symbolic link, which is not followed
};

struct Damage {
    std::string where; // a file name, or the identifier of an item, folder or attachment
    DamageKind kind;
};

struct Website {
    std::string url;
    std::string label;
};

// One item of the listing, overview decrypted; its details stay encrypted until asked for.
struct Item {
    std::string uuid;
    std::string category; // the three digits
    std::string type;     // the agile-keychain type identifier; empty for an unknown category
    std::string title;
    std::string location; // the overview's `url`, else its first website
    std::string summary;  // `ainfo`
    std::vector<Website> websites;
    std::vector<std::string> tags;
    std::string folder; // a listed folder's identifier, or empty
    bool trashed = false;
    std::optional<std::int64_t> favourite;
    std::int64_t created = 0;
    std::int64_t updated = 0;
    std::int64_t changed = 0;
    Bytes wrappedKey;
    Bytes details;
};

// A regular folder (smart folders are saved searches, never listed).
struct Folder {
    std::string uuid;
    std::string title;
    std::string parent; // a listed folder's identifier, or empty
    std::int64_t created = 0;
    std::int64_t updated = 0;
};

struct Listing {
    std::vector<Item> items;     // by band file, then identifier
    std::vector<Folder> folders; // by identifier
    std::vector<Damage> damaged;
};

// One attachment of an item, its name decrypted; its contents stay encrypted until asked for.
struct Attachment {
    std::string uuid;
    std::string fileName;   // from its overview
    std::uint64_t size = 0; // of the contents, as their blob states it
    std::int64_t created = 0;
    std::int64_t updated = 0;
    std::string file; // its file's name in the profile folder
};

struct AttachmentListing {
    std::vector<Attachment> attachments; // by file name
    std::vector<Damage> damaged;
};

} // namespace opvault
