#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

// Writes OPVault folders from the same JSON description language as the agile-keychain writer
// (README.md beside this header, "OPVault").
namespace makevault {

// Writes `description` as an OPVault folder at `folder` (the folder that ends in ".opvault"):
// default/profile.js, folders.js, the band files and the attachment files. Creates the folders
// when missing and replaces the format's files an earlier run left there. Throws
// DescriptionError for a description that cannot be written, before writing anything.
void writeOpVault(const std::filesystem::path& folder, const nlohmann::json& description);

} // namespace makevault
