#include "tests/support/TempHome.h"

#include <chrono>
#include <cstdlib>
#include <system_error>

#include <QSettings>
#include <QString>

namespace testsupport {

namespace {

void setVariable(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

void restoreVariable(const char* name, bool had, const std::string& value) {
    if (had) {
        setVariable(name, value);
    } else {
        ::unsetenv(name);
    }
}

} // namespace

TempHome::TempHome() {
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_previousHome = home;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfigHome = true;
        m_previousConfigHome = config;
    }
    const std::string config = (path() / ".config").string();
    setVariable("HOME", path().string());
    setVariable("XDG_CONFIG_HOME", config);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(config));
}

TempHome::~TempHome() {
    restoreVariable("HOME", m_hadHome, m_previousHome);
    restoreVariable("XDG_CONFIG_HOME", m_hadConfigHome, m_previousConfigHome);
}

std::filesystem::path TempHome::settingsFile() const {
    return path() / ".config" / "Vorrel" / "Vorrel.conf";
}

void TempHome::writeSettingsFile(std::string_view contents) const {
    // QSettings keeps what it read of a file until the file's size or its modification time, to
    // the millisecond, changes: a file rewritten at once with as many bytes (vaultHost=2, then
    // vaultHost=1) would read as the old one. Its time is moved a second past the old one's.
    const std::filesystem::path file = settingsFile();
    std::error_code absent;
    const auto before = std::filesystem::last_write_time(file, absent);
    m_home.write(std::filesystem::relative(file, path()), contents);
    if (!absent && std::filesystem::last_write_time(file) < before + std::chrono::seconds(1)) {
        std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    }
}

} // namespace testsupport
