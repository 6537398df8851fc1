#include "tests/reliability/SessionHome.h"

#include "tools/make-vault/VaultWriter.h"

#include <cstdlib>
#include <system_error>

#include <QSettings>
#include <QString>

namespace reliability {

SessionHome::SessionHome() {
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_previousHome = home;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfigHome = true;
        m_previousConfigHome = config;
    }
    const std::string config = (path() / ".config").string();
    ::setenv("HOME", path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // QSettings reads the environment once per process; later homes need the path set.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(config));
}

SessionHome::~SessionHome() {
    if (m_hadHome) {
        ::setenv("HOME", m_previousHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    if (m_hadConfigHome) {
        ::setenv("XDG_CONFIG_HOME", m_previousConfigHome.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

std::filesystem::path SessionHome::vaultFolder() const {
    return dropbox() / "Apps" / "1Password" / "1Password.agilekeychain";
}

std::filesystem::path SessionHome::settingsFile() const {
    return path() / ".config" / "Vorrel" / "Vorrel.conf";
}

void SessionHome::writeVault(nlohmann::json description) const {
    if (!description.contains("password")) {
        description["password"] = password;
    }
    if (!description.contains("iterations")) {
        description["iterations"] = 2;
    }
    makevault::writeVault(vaultFolder(), description);
}

void SessionHome::forgetVault() const {
    std::error_code ignored;
    std::filesystem::remove(settingsFile(), ignored);
}

} // namespace reliability
