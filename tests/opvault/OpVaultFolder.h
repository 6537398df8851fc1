#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// An OPVault folder written by make-vault from a description into a fresh temporary directory.
class OpVaultFolder {
public:
    explicit OpVaultFolder(const nlohmann::json& description);

    // NAME.opvault, as the reader opens it.
    const std::filesystem::path& path() const { return m_folder; }
    // A file of the profile folder (default/).
    std::filesystem::path file(std::string_view name) const;

    std::string read(std::string_view name) const;
    void write(std::string_view name, std::string_view contents) const;

private:
    testsupport::TempDir m_directory;
    std::filesystem::path m_folder;
};
