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
    // The name of the group the entry is in.
    std::string group;
    std::string uuid;
    std::string creationTime;
    std::string lastModificationTime;
    std::map<std::string, Value> strings;
};

std::vector<KeePassEntry> readKeePassXml(const std::string& xml);
const KeePassEntry& entryTitled(const std::vector<KeePassEntry>& entries, std::string_view title);

// The rows after the header of an RFC 4180 file (quoted values, CR LF between records).
std::vector<std::vector<std::string>> readCsv(const std::string& text);

} // namespace clitest
