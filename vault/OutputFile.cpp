/*
 * Writes secrets to a file outside the vault by one of two routes, once the path has passed the
 * vault check. Without replacing, the target itself is created exclusively; with it, a temporary
 * sibling is filled and then renamed over the target. Both routes fill the file through the same
 * helper, and a failure after creation unlinks what was created.
 */
#include "vault/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string resolved(const std::string& path) {
    std::error_code error;
    const auto canonical =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    return error ? std::string() : canonical.lexically_normal().string();
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as failure too, since retrying it could loop forever.
        if (written <= 0) {
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    // Flushing here brings out delayed disk errors while the caller can still remove the file.
    return ::fsync(fd) == 0;
}

// Writes to a descriptor just created, and closes it; false on any failure.
bool fill(int fd, std::string_view contents) {
    // Whatever the umask let through, the file is the owner's alone.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, contents);
    // The close comes first in the condition, so the descriptor is released even when writing
    // failed.
    written = ::close(fd) == 0 && written;
    return written;
}

} // namespace

bool OutputFile::isInside(const std::string& path, const std::string& folder) {
    const std::string file = resolved(path);
    std::string root = resolved(folder);
    if (file.empty() || root.empty()) {
        return false;
    }
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    // The added slash stops a mere shared prefix from matching: /a/vault2/x is not inside
    // /a/vault.
    return file == root || file.starts_with(root == "/" ? root : root + "/");
}

std::expected<void, OutputFile::Error> OutputFile::write(const std::string& path,
                                                         std::string_view contents,
                                                         const std::string& vaultFolder,
                                                         bool replace) {
    if (path.empty()) {
        return std::unexpected(Error::WriteFailed);
    }
    if (isInside(path, vaultFolder)) {
        return std::unexpected(Error::InsideVault);
    }
    struct stat existing{};
    // lstat looks at a symbolic link itself, so even a dangling one counts as existing, and
    // replacing it is refused below.
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (!replace) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd < 0) {
            return std::unexpected(errno == EEXIST || exists ? Error::Exists : Error::WriteFailed);
        }
        if (!fill(fd, contents)) {
            ::unlink(path.c_str());
            return std::unexpected(Error::WriteFailed);
        }
        return {};
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        return std::unexpected(Error::NotRegularFile);
    }
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The target's own folder, because rename cannot move a file between filesystems.
    std::string temporary = (folder / ".vorrel-output-XXXXXX").string();
    // mkstemp creates the file exclusively, with mode 0600.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return std::unexpected(Error::WriteFailed);
    }
    if (!fill(fd, contents) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(Error::WriteFailed);
    }
    return {};
}
