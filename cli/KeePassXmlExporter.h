#pragma once

#include "cli/ExportRecord.h"

#include <string>
#include <vector>

// The KeePass 2 XML format (KeePassFile / Root / Group / Entry), as KeePass and KeePassXC import
// it. The root group holds the items in no folder and one group per vault folder, nested as the
// folders are; trashed items go to the recycle bin group that the metadata names. Each item is an
// entry of String elements with the standard keys Title, UserName, Password, URL and Notes, every
// other field a string of its own label, and "Item type" (and, in the recycle bin, "Folder", the
// path it was filed under); the password and concealed fields are marked ProtectInMemory. Tags
// (a favourite also tagged "Favourite") go to Tags, each earlier password to a History entry.
class KeePassXmlExporter {
public:
    KeePassXmlExporter() = delete;

    // `folders`: every folder path of the vault, so that a folder without items is kept.
    static std::string write(const std::vector<ExportRecord>& records,
                             const std::vector<ExportRecord::FolderPath>& folders,
                             const std::string& databaseName);

    // Text as XML character data: &, <, >, " and ' escaped, carriage return as a character
    // reference; characters XML 1.0 cannot hold (control characters but tab, line feed and
    // carriage return) left out.
    static std::string escaped(const std::string& text);

    // The entry's UUID: the item identifier's 16 bytes when it is 32 hex digits, else an MD5 of
    // it; Base64 as KeePass writes UUIDs.
    static std::string uuidOf(const std::string& identifier);

    // The names of the recycle bin group and of the tag that marks a favourite.
    static constexpr const char* recycleBinName = "Recycle Bin";
    static constexpr const char* favouriteTag = "Favourite";
};
