#pragma once

#include <expected>
#include <string>
#include <string_view>

// Writes a file of secrets out of a vault (an export, a saved attachment) that only its owner can
// read (mode 0600), created exclusively (O_EXCL), never through a symbolic link, never inside the
// vault folder, and never over an existing file unless told to: then it writes a
// new file beside it and renames it over the old one, so that the old one is replaced whole.
class OutputFile {
public:
    enum class Error {
        Exists,         // the file exists (or is a symbolic link) and replacing was not asked for
        InsideVault,    // the file would lie inside the vault folder
        NotRegularFile, // replacing was asked for, but what is there is no regular file
        WriteFailed,    // the folder is missing or not writable, or the disk full
    };

    OutputFile() = delete;

    static std::expected<void, Error> write(const std::string& path, std::string_view contents,
                                            const std::string& vaultFolder, bool replace);

    // Whether `path` (existing or not) lies in `folder` or is that folder, comparing the paths
    // with every symbolic link of their existing parts resolved.
    static bool isInside(const std::string& path, const std::string& folder);
};
