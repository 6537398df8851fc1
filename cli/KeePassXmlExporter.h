#pragma once

#include "cli/ExportRecord.h"

#include <string>
#include <vector>

// The KeePass 2 XML format (KeePassFile / Root / Group / Entry), as KeePass and KeePassXC import
// it: one group per item type below a root group, each item an entry of String elements with
// the standard keys Title, UserName, Password, URL and Notes and every other field as a string
// of its own label; the password and concealed fields are marked ProtectInMemory.
class KeePassXmlExporter {
public:
    KeePassXmlExporter() = delete;

    static std::string write(const std::vector<ExportRecord>& records,
                             const std::string& databaseName);

    // Text as XML character data: &, <, >, " and ' escaped, carriage return as a character
    // reference; characters XML 1.0 cannot hold (control characters but tab, line feed and
    // carriage return) left out.
    static std::string escaped(const std::string& text);

    // The entry's UUID: the item identifier's 16 bytes when it is 32 hex digits, else an MD5 of
    // it; Base64 as KeePass writes UUIDs.
    static std::string uuidOf(const std::string& identifier);
};
