#pragma once

#include <cstddef>
#include <expected>
#include <string>

// Reads a whole file into memory, read-only. Only regular files are read: a directory, a FIFO or
// a device fails at once instead of blocking or reading forever.
class FileReader {
public:
    enum class ReadError {
        OpenFailed,
        // readBelow met a symbolic link below the folder, which it does not follow.
        SymbolicLink,
        NotRegularFile,
        TooLarge,
        ReadFailed,
    };

    // Far above any vault file; keeps a damaged or hostile file from exhausting memory.
    static constexpr std::size_t kDefaultMaxSize = std::size_t{256} << 20;

    FileReader() = delete;

    // With `padding`, the string's storage goes on for that many zero bytes after its end, for
    // parsers that read ahead in blocks; the file is still read into it once.
    static std::expected<std::string, ReadError> readAll(const std::string& path,
                                                         std::size_t maxSize = kDefaultMaxSize,
                                                         std::size_t padding = 0);

    // How readBelow walks the folders below `folder`.
    enum class Resolution {
        // openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or ComponentWise where the kernel
        // or a seccomp filter refuses openat2.
        Kernel,
        // One openat with O_NOFOLLOW per component, from a handle of `folder`.
        ComponentWise,
    };

    // Reads `path` like readAll, but when it lies below `folder` (the vault folder), follows no
    // symbolic link on the way from `folder` to the file: a link there, to a file or a folder,
    // fails with SymbolicLink; a ".." component with OpenFailed. `folder`
    // itself and the folders above it may be links. A path outside `folder` is read by readAll.
    // `padding` as for readAll.
    static std::expected<std::string, ReadError>
    readBelow(const std::string& folder, const std::string& path,
              std::size_t maxSize = kDefaultMaxSize, Resolution resolution = Resolution::Kernel,
              std::size_t padding = 0);
};
