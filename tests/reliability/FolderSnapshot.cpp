/*
 * Turns a folder tree into a map from relative path to two strings, one of metadata and one of
 * contents, and compares two such maps. The constructor takes one lstat result per entry and hands
 * it to both helpers, then differencesFrom looks entries up by path. An entry that cannot be
 * examined throws, so no partial snapshot comes to exist.
 */
#include "tests/reliability/FolderSnapshot.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace reliability {

namespace {

// The mode includes the file type bits: a regular file with permissions 0600 reads "mode 100600",
// so a change of kind shows too. std::oct persists on the stream, hence std::dec before the owner.
std::string describe(const struct stat& status) {
    std::ostringstream text;
    text << "mode " << std::oct << status.st_mode << std::dec << ", owner " << status.st_uid << ':'
         << status.st_gid << ", inode " << status.st_ino << ", links " << status.st_nlink
         << ", size " << status.st_size << ", mtime " << status.st_mtim.tv_sec << '.'
         << status.st_mtim.tv_nsec << ", ctime " << status.st_ctim.tv_sec << '.'
         << status.st_ctim.tv_nsec;
    return text.str();
}

std::string contentsOf(const std::filesystem::path& path, const struct stat& status) {
    if (S_ISLNK(status.st_mode)) {
        return "-> " + std::filesystem::read_symlink(path).string();
    }
    // Folders, pipes, sockets and devices are never opened; a pipe without a writer would block
    // the read.
    if (!S_ISREG(status.st_mode)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

FolderSnapshot::FolderSnapshot(const std::filesystem::path& folder) {
    const auto add = [this, &folder](const std::filesystem::path& path) {
        struct stat status{};
        // lstat describes a link itself, so a dangling one is recorded instead of throwing.
        if (::lstat(path.c_str(), &status) != 0) {
            throw std::runtime_error("cannot stat " + path.string());
        }
        m_entries[path.lexically_relative(folder).string()] = {describe(status),
                                                               contentsOf(path, status)};
    };
    add(folder);
    // The iterator yields only what lies below the folder and does not descend into linked
    // folders.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        add(entry.path());
    }
}

std::vector<std::string> FolderSnapshot::differencesFrom(const FolderSnapshot& earlier) const {
    std::vector<std::string> differences;
    for (const auto& [path, entry] : earlier.m_entries) {
        const auto now = m_entries.find(path);
        if (now == m_entries.end()) {
            differences.push_back(path + ": removed");
            continue;
        }
        // Independent of the next check: a rewritten file can give two lines.
        if (now->second.description != entry.description) {
            differences.push_back(path + ": was " + entry.description + ", is " +
                                  now->second.description);
        }
        if (now->second.contents != entry.contents) {
            differences.push_back(path + ": contents changed");
        }
    }
    for (const auto& [path, entry] : m_entries) {
        if (!earlier.m_entries.contains(path)) {
            differences.push_back(path + ": added (" + entry.description + ")");
        }
    }
    return differences;
}

} // namespace reliability
