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

    static std::expected<std::string, ReadError> readAll(const std::string& path,
                                                         std::size_t maxSize = kDefaultMaxSize);
};
