#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class ViewController;

namespace apptest {

// A fresh home directory for one test: $HOME and $XDG_CONFIG_HOME point into it, and QSettings
// keeps the application's settings in its .config (QSettings reads the environment only once
// per process, so its path is set explicitly as well). Restores the previous environment when
// it goes, and deletes the windows and controllers that closed meanwhile.
class AppEnvironment {
public:
    AppEnvironment();
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;
    ~AppEnvironment();

    const std::filesystem::path& home() const { return m_home.path(); }
    // Where the selection scene looks for the vault: home/Dropbox/Apps/1Password.
    std::filesystem::path searchDirectory() const;
    // The vault folder path the selection scene lists for a vault found there.
    std::string foundVaultPath() const;

    // The application's settings file (home/.config/Vorrel/Vorrel.conf).
    std::filesystem::path settingsFile() const;
    // Replaces the settings file with exactly these bytes.
    void writeSettingsFile(std::string_view contents) const;
    // Writes a vault folder from a make-vault description at `folder` (relative to the home).
    std::filesystem::path writeVault(const std::filesystem::path& folder,
                                     const nlohmann::json& description) const;

private:
    testsupport::TempDir m_home;
    std::string m_previousHome;
    std::string m_previousConfigHome;
    bool m_hadHome = false;
    bool m_hadConfigHome = false;
};

// Lets queued calls (viewDidAppear) and deferred deletions (closed dialogs) run.
void settle();

// A small vault description: master password "right password", few PBKDF2 iterations.
nlohmann::json smallVault(nlohmann::json items = nlohmann::json::array());

} // namespace apptest
