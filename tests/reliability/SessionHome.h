#pragma once

#include "tests/support/TempHome.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace reliability {

// A fresh home directory for one test (testsupport::TempHome), with the vault where the
// selection scene finds it.
class SessionHome : public testsupport::TempHome {
public:
    // The master password of every vault written here.
    static constexpr const char* password = "right password";

    // home/Dropbox: everything the session may look at that belongs to the vault's storage.
    std::filesystem::path dropbox() const { return path() / "Dropbox"; }
    // home/Dropbox/Apps/1Password/1Password.agilekeychain.
    std::filesystem::path vaultFolder() const;

    // Writes the vault folder from a make-vault description; "password" and "iterations" are
    // filled in when the description has none.
    void writeVault(nlohmann::json description) const;
    // Forgets the remembered vault, so that the next launch presents the selection scene.
    void forgetVault() const;
};

} // namespace reliability
