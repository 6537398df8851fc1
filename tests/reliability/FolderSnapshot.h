#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace reliability {

// Everything about a folder tree that a write could change: for the folder and every entry below
// it, its kind, permissions, owner, inode, size, modification and status-change times (to the
// nanosecond) and, for files and links, the bytes or target. Access times are left out: reading
// may update them. A status-change time moves on any write, truncation, rename, link, chmod or
// utime, so a change undone afterwards still shows; and a folder's times move when an entry is
// added, even one removed again.
class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::filesystem::path& folder);

    std::size_t entryCount() const { return m_entries.size(); }
    // One line per difference from `earlier`; empty when they are the same.
    std::vector<std::string> differencesFrom(const FolderSnapshot& earlier) const;

private:
    struct Entry {
        std::string description; // everything but the contents, as text
        std::string contents;
    };
    std::map<std::string, Entry> m_entries; // by path relative to the folder ("." for itself)
};

} // namespace reliability
