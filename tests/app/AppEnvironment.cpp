#include "tests/app/AppEnvironment.h"

#include "tools/make-vault/VaultWriter.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QString>
#include <QWidget>

namespace apptest {

namespace {

void setVariable(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

} // namespace

AppEnvironment::AppEnvironment() {
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_previousHome = home;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfigHome = true;
        m_previousConfigHome = config;
    }
    const std::string config = (home() / ".config").string();
    setVariable("HOME", home().string());
    setVariable("XDG_CONFIG_HOME", config);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(config));
}

AppEnvironment::~AppEnvironment() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->close();
    }
    settle();
    if (m_hadHome) {
        setVariable("HOME", m_previousHome);
    } else {
        ::unsetenv("HOME");
    }
    if (m_hadConfigHome) {
        setVariable("XDG_CONFIG_HOME", m_previousConfigHome);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

std::filesystem::path AppEnvironment::searchDirectory() const {
    return home() / "Dropbox" / "Apps" / "1Password";
}

std::string AppEnvironment::foundVaultPath() const {
    return home().string() + "/Dropbox/Apps/1Password/1Password.agilekeychain";
}

std::filesystem::path AppEnvironment::settingsFile() const {
    return home() / ".config" / "Vorrel" / "Vorrel.conf";
}

void AppEnvironment::writeSettingsFile(std::string_view contents) const {
    m_home.write(std::filesystem::relative(settingsFile(), home()), contents);
}

std::filesystem::path AppEnvironment::writeVault(const std::filesystem::path& folder,
                                                 const nlohmann::json& description) const {
    const std::filesystem::path full = home() / folder;
    makevault::writeVault(full, description);
    return full;
}

void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

nlohmann::json smallVault(nlohmann::json items) {
    return {{"password", "right password"}, {"iterations", 3}, {"items", std::move(items)}};
}

} // namespace apptest
