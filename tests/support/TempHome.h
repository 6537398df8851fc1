#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh home directory for one test: $HOME and $XDG_CONFIG_HOME point into it, and QSettings
// keeps the application's settings in its .config (QSettings reads the environment only once
// per process, so its path is set explicitly as well). Restores the previous environment when
// it goes.
class TempHome {
public:
    TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    ~TempHome();

    const std::filesystem::path& path() const { return m_home.path(); }

    // The application's settings file (home/.config/Vorrel/Vorrel.conf).
    std::filesystem::path settingsFile() const;
    // Replaces the settings file with exactly these bytes.
    void writeSettingsFile(std::string_view contents) const;

private:
    TempDir m_home;
    std::string m_previousHome;
    std::string m_previousConfigHome;
    bool m_hadHome = false;
    bool m_hadConfigHome = false;
};

} // namespace testsupport
