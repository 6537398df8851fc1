/*
 * Recognises a vault folder by its name first, and looks on disk only when the suffix matches.
 */
#include "vault/VaultFormat.h"

#include <filesystem>
#include <system_error>

VaultFormat::~VaultFormat() = default;

bool VaultFormat::recognises(const std::string& folder) const {
    const std::string name = std::filesystem::path(folder).filename().string();
    const std::string_view suffix = folderSuffix();
    if (!name.ends_with(suffix)) {
        return false;
    }
    // With an error code, a failed lookup yields false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(folder + "/" + keyFileName(), error);
}
