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
};
