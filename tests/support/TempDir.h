#pragma once

#include <filesystem>
#include <string_view>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return m_path; }

    // Writes `contents` byte for byte to `relative` below the directory, making the directories
    // on the way. Returns the file's full path.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view contents) const;

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
