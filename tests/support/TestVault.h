#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// A vault folder written by make-vault from a description into a fresh temporary directory.
class TestVault {
public:
    explicit TestVault(const nlohmann::json& description);

    // The vault folder, as a vault is opened with it (no trailing separator).
    std::string path() const { return m_folder.string(); }
    // data/default inside the folder.
    std::filesystem::path mainDirectory() const { return m_folder / "data" / "default"; }

    // Writes a file below data/default, replacing what is there.
    void writeFile(const std::string& name, std::string_view contents) const;
    // Reads a file below data/default.
    std::string readFile(const std::string& name) const;

private:
    TempDir m_directory;
    std::filesystem::path m_folder;
};

} // namespace testsupport
