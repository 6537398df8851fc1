#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

// Writes agile-keychain vault folders from a JSON description, for tests, benchmarks and the demo.
// This is the only code of the project that encrypts; the viewer never links it.
namespace makevault {

// A description that cannot be written (unknown member, wrong type, missing password).
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `description` as a vault folder at `folder` (the folder that ends in ".agilekeychain").
// Creates the folder and its data/default directory when missing and (re)writes the files that the
// description names. See README.md beside this header for the description format.
void writeVault(const std::filesystem::path& folder, const nlohmann::json& description);

} // namespace makevault
