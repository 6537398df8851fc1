#include "vault/FileReader.h"

#include "vault/Openat2.h"
#include "vault/Parallel.h"
#include "vault/Prefault.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <linux/openat2.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// O_NONBLOCK: opening a FIFO must not wait for a writer. It has no effect on regular files.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

bool usablePath(const std::string& path) {
    // A NUL inside the path would silently cut it short at the system call.
    return !path.empty() && path.find('\0') == std::string::npos;
}

// The components of a relative path; empty when one of them is "..".
std::optional<std::vector<std::string>> components(std::string_view relative) {
    std::vector<std::string> parts;
    while (!relative.empty()) {
        const std::size_t end = std::min(relative.find('/'), relative.size());
        const std::string_view part = relative.substr(0, end);
        relative.remove_prefix(std::min(end + 1, relative.size()));
        if (part == "..") {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
    }
    return parts;
}

// One openat per component with O_NOFOLLOW: a link anywhere fails (ELOOP, or ENOTDIR for a link
// to a folder opened with O_DIRECTORY).
int openComponentWise(int folder, const std::vector<std::string>& parts) {
    if (parts.empty()) {
        return -1;
    }
    int directory = folder;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const bool last = index + 1 == parts.size();
        const int flags =
            last ? kReadFlags | O_NOFOLLOW : O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NOFOLLOW;
        const int next = ::openat(directory, parts[index].c_str(), flags);
        if (directory != folder) {
            ::close(directory);
        }
        if (next < 0) {
            return -1;
        }
        directory = next;
    }
    return directory;
}

int openBeneath(int folder, const std::string& relative, FileReader::Resolution resolution) {
    const auto parts = components(relative);
    if (!parts) {
        return -1;
    }
    if (resolution == FileReader::Resolution::Kernel) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(kReadFlags);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        const int opened = vorrel_openat2(folder, relative.c_str(), &how, sizeof how);
        // ENOSYS: a kernel before 5.6; EPERM: a seccomp filter (some containers) that refuses
        // the call it does not know.
        if (opened >= 0 || (errno != ENOSYS && errno != EPERM)) {
            return opened;
        }
    }
    return openComponentWise(folder, *parts);
}

// Whether a component of `relative` below `folder` is a symbolic link: after a refused open, so
// that the refusal can name its cause. Each prefix is looked at without following its last part,
// and the ones before it are no links (they were looked at first).
bool linkOnTheWay(int folder, const std::string& relative) {
    const auto parts = components(relative);
    if (!parts) {
        return false;
    }
    std::string prefix;
    for (const std::string& part : *parts) {
        prefix += prefix.empty() ? part : "/" + part;
        struct stat status{};
        if (::fstatat(folder, prefix.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return false;
        }
        if (S_ISLNK(status.st_mode)) {
            return true;
        }
    }
    return false;
}

// Files at least this large are read in parts at once, each into its own part of the storage:
// most of the time a large read takes goes into giving the process fresh pages (see Parallel).
constexpr std::size_t kParallelReadBytes = std::size_t{4} << 20;

// Reads the bytes from `from` to `to` of `file` into the same places of `buffer`, or fewer when
// the file ends before: how many it read, or -1 when a read failed.
long readRange(int file, char* buffer, std::size_t from, std::size_t to) {
    std::size_t at = from;
    while (at < to) {
        const ssize_t count = ::pread(file, buffer + at, to - at, static_cast<off_t>(at));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return -1;
        }
        if (count == 0) {
            break;
        }
        at += static_cast<std::size_t>(count);
    }
    return static_cast<long>(at - from);
}

// Reads the first `size` bytes of `file` into `buffer`, in parts at once. Returns how many bytes
// from the start were read without a gap (fewer than `size` when the file shrank meanwhile), or
// -1 when a read failed.
long readInParallel(int file, char* buffer, std::size_t size) {
    // Parts of whole pages, so that no two threads write to the same page.
    constexpr std::size_t kPage = 4096;
    const std::size_t part = (size / Parallel::parts() + kPage - 1) / kPage * kPage;
    const std::size_t parts = (size + part - 1) / part;
    std::vector<long> counts(parts, 0);
    Parallel::run(parts, [&](std::size_t index) {
        const std::size_t from = index * part;
        const std::size_t to = std::min(size, (index + 1) * part);
        prefault(buffer + from, to - from);
        counts[index] = readRange(file, buffer, from, to);
    });
    long contiguous = 0;
    for (std::size_t index = 0; index < parts; ++index) {
        if (counts[index] < 0) {
            return -1;
        }
        contiguous += counts[index];
        if (static_cast<std::size_t>(counts[index]) < std::min(part, size - index * part)) {
            break;
        }
    }
    return contiguous;
}

// Reads the whole regular file behind `file`. With `padding`, the string's storage goes on for
// that many zero bytes after its end.
std::expected<std::string, FileReader::ReadError>
readDescriptor(const FileDescriptor& file, std::size_t maxSize, std::size_t padding) {
    using ReadError = FileReader::ReadError;
    struct stat status{};
    if (::fstat(file.get(), &status) != 0) {
        return std::unexpected(ReadError::ReadFailed);
    }
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(ReadError::NotRegularFile);
    }
    if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > maxSize) {
        return std::unexpected(ReadError::TooLarge);
    }

    std::string contents;
    // One byte more than the size, so that the read at the end sees end-of-file and a file that
    // grew meanwhile is noticed.
    std::size_t room = static_cast<std::size_t>(status.st_size) + 1;
    std::size_t filled = 0;
    bool ended = false;
    bool failed = false;
    // Reads straight into the string's storage as it grows, without zero-filling the room first
    // (for an index of many megabytes that would be a pass over the memory of its own). Once
    // the file has ended, the rest of the storage, the padding among it, is zeroed.
    const auto readInto = [&](char* buffer, std::size_t storage) {
        if (filled == 0 && room > kParallelReadBytes) {
            long read = 0;
            try {
                read = readInParallel(file.get(), buffer, room - 1);
            } catch (const std::exception&) {
                // Without memory for the parts, all is read on this thread below: this operation
                // must not throw.
            }
            if (read < 0) {
                failed = true;
                return filled;
            }
            filled = static_cast<std::size_t>(read);
        }
        const long read = readRange(file.get(), buffer, filled, room);
        if (read < 0) {
            failed = true;
            return filled;
        }
        filled += static_cast<std::size_t>(read);
        if (filled < room) {
            std::memset(buffer + filled, 0, storage - filled);
            ended = true;
        }
        return filled;
    };
    for (;;) {
        contents.resize_and_overwrite(room + padding, readInto);
        if (failed) {
            return std::unexpected(ReadError::ReadFailed);
        }
        if (ended) {
            break;
        }
        // The file grew while it was read.
        if (room > maxSize) {
            return std::unexpected(ReadError::TooLarge);
        }
        room = std::min(room * 2, maxSize + 1);
    }
    if (filled > maxSize) {
        return std::unexpected(ReadError::TooLarge);
    }
    return contents;
}

} // namespace

std::expected<std::string, FileReader::ReadError>
FileReader::readAll(const std::string& path, std::size_t maxSize, std::size_t padding) {
    if (!usablePath(path)) {
        return std::unexpected(ReadError::OpenFailed);
    }
    const FileDescriptor file(::open(path.c_str(), kReadFlags));
    if (file.get() < 0) {
        return std::unexpected(ReadError::OpenFailed);
    }
    return readDescriptor(file, maxSize, padding);
}

std::expected<std::string, FileReader::ReadError>
FileReader::readBelow(const std::string& folder, const std::string& path, std::size_t maxSize,
                      Resolution resolution, std::size_t padding) {
    const bool below = !folder.empty() && path.size() > folder.size() && path.starts_with(folder) &&
                       (folder.back() == '/' || path[folder.size()] == '/');
    if (!below) {
        return readAll(path, maxSize, padding);
    }
    if (!usablePath(path)) {
        return std::unexpected(ReadError::OpenFailed);
    }
    // The folder itself was chosen by the user and may be a link; below it nothing is followed.
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
    if (directory.get() < 0) {
        return std::unexpected(ReadError::OpenFailed);
    }
    const std::size_t relative = path.find_first_not_of('/', folder.size());
    if (relative == std::string::npos) {
        return std::unexpected(ReadError::OpenFailed);
    }
    const FileDescriptor file(openBeneath(directory.get(), path.substr(relative), resolution));
    if (file.get() < 0) {
        return std::unexpected(linkOnTheWay(directory.get(), path.substr(relative))
                                   ? ReadError::SymbolicLink
                                   : ReadError::OpenFailed);
    }
    return readDescriptor(file, maxSize, padding);
}
