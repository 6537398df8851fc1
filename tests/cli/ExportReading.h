#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace clitest {

// One entry of a KeePass 2 XML file, read back by the tests.
struct KeePassEntry {
    struct Value {
        std::string value;
        bool protectInMemory = false;
    };
    // The name of the group the entry is in, and the names of the groups from below the root
    // down to it joined by "/" (empty for the root group).
    std::string group;
    std::string groupPath;
    std::string uuid;
    std::string tags;
    std::string creationTime;
    std::string lastModificationTime;
    std::map<std::string, Value> strings;
    // The entries of its History, oldest first as the file has them.
    std::vector<KeePassEntry> history;
};

// The entries of every group, History entries inside their entry.
std::vector<KeePassEntry> readKeePassXml(const std::string& xml);

// The UUIDs and paths (as KeePassEntry::groupPath) of every group below the root, in file order,
// and the recycle bin UUID that the metadata names (empty for none).
struct KeePassGroups {
    std::vector<std::pair<std::string, std::string>> uuidAndPath;
    std::string recycleBinUuid;
};
KeePassGroups readKeePassGroups(const std::string& xml);
const KeePassEntry& entryTitled(const std::vector<KeePassEntry>& entries, std::string_view title);

// The rows after the header of an RFC 4180 file (quoted values, CR LF between records).
std::vector<std::vector<std::string>> readCsv(const std::string& text);

} // namespace clitest
