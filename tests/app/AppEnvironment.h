#pragma once

#include "tests/support/TempHome.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class ViewController;

namespace apptest {

// A fresh home directory for one test (testsupport::TempHome) that also deletes the windows and
// controllers that closed meanwhile when it goes, before the previous environment returns.
class AppEnvironment {
public:
    AppEnvironment() = default;
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;
    ~AppEnvironment();

    const std::filesystem::path& home() const { return m_home.path(); }
    // Where the selection scene looks for the vault: home/Dropbox/Apps/1Password.
    std::filesystem::path searchDirectory() const;
    // The vault folder path the selection scene lists for a vault found there.
    std::string foundVaultPath() const;

    // The application's settings file (home/.config/Vorrel/Vorrel.conf).
    std::filesystem::path settingsFile() const { return m_home.settingsFile(); }
    // Replaces the settings file with exactly these bytes.
    void writeSettingsFile(std::string_view contents) const { m_home.writeSettingsFile(contents); }
    // Writes a vault folder from a make-vault description at `folder` (relative to the home).
    std::filesystem::path writeVault(const std::filesystem::path& folder,
                                     const nlohmann::json& description) const;

private:
    testsupport::TempHome m_home;
};

// Lets queued calls (viewDidAppear) and deferred deletions (closed dialogs) run.
void settle();

// A small vault description: master password "right password", few PBKDF2 iterations.
nlohmann::json smallVault(nlohmann::json items = nlohmann::json::array());

} // namespace apptest
