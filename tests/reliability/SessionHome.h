#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace reliability {

// A fresh home directory for one test, with the vault where the selection scene finds it:
// $HOME and $XDG_CONFIG_HOME point into it and QSettings keeps the application's settings there.
// Restores the previous environment when it goes.
class SessionHome {
public:
    // The master password of every vault written here.
    static constexpr const char* password = "right password";

    SessionHome();
    SessionHome(const SessionHome&) = delete;
    SessionHome& operator=(const SessionHome&) = delete;
    ~SessionHome();

    const std::filesystem::path& path() const { return m_home.path(); }
    // home/Dropbox: everything the session may look at that belongs to the vault's storage.
    std::filesystem::path dropbox() const { return path() / "Dropbox"; }
    // home/Dropbox/Apps/1Password/1Password.agilekeychain.
    std::filesystem::path vaultFolder() const;
    std::filesystem::path settingsFile() const;

    // Writes the vault folder from a make-vault description; "password" and "iterations" are
    // filled in when the description has none.
    void writeVault(nlohmann::json description) const;
    // Forgets the remembered vault, so that the next launch presents the selection scene.
    void forgetVault() const;

private:
    testsupport::TempDir m_home;
    std::string m_previousHome;
    std::string m_previousConfigHome;
    bool m_hadHome = false;
    bool m_hadConfigHome = false;
};

} // namespace reliability
