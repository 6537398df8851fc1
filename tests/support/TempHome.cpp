#include "tests/support/TempHome.h"

#include <cstdlib>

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
    m_home.write(std::filesystem::relative(settingsFile(), path()), contents);
}

} // namespace testsupport
