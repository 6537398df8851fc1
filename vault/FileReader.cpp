#include "vault/FileReader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

std::expected<std::string, FileReader::ReadError>
FileReader::readAll(const std::string& path, std::size_t maxSize, std::size_t padding) {
    // A NUL inside the path would silently cut it short at the system call.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return std::unexpected(ReadError::OpenFailed);
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer. It has no effect on regular files.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        return std::unexpected(ReadError::OpenFailed);
    }
    struct stat status {};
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
    // grew meanwhile is noticed. The padding lies after the room for the file, zero from resize.
    std::size_t room = static_cast<std::size_t>(status.st_size) + 1;
    contents.resize(room + padding);
    std::size_t filled = 0;
    for (;;) {
        if (filled == room) {
            if (room > maxSize) {
                return std::unexpected(ReadError::TooLarge);
            }
            room = std::min(room * 2, maxSize + 1);
            contents.resize(room + padding);
        }
        const ssize_t count = ::read(file.get(), contents.data() + filled, room - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(ReadError::ReadFailed);
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    if (filled > maxSize) {
        return std::unexpected(ReadError::TooLarge);
    }
    // Shrinking keeps the storage, and the bytes after `filled` were never read into.
    contents.resize(filled);
    return contents;
}
