/*
 * Finds a vault folder by checking the remembered path first and then each Dropbox folder in turn,
 * returning at the first hit. File system checks use the error_code overloads, so an unreadable
 * path counts as absent instead of throwing.
 */
#include "cli/VaultLocator.h"

#include "formats/DropboxVaultSearch.h"
#include "formats/VaultFormats.h"
#include "vault/DropboxFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <QSettings>
#include <QString>
#include <QVariant>

std::string VaultLocator::settingsPath(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME is ignored in favour of the home directory.
    const std::string base =
        configHome != nullptr && configHome[0] == '/' ? std::string(configHome) : home + "/.config";
    return base + "/Vorrel/Vorrel.conf";
}

VaultLocator::Search VaultLocator::locate(const std::string& home) {
    const std::string settingsFile = settingsPath(home);
    std::error_code error;
    Search search;
    if (std::filesystem::is_regular_file(settingsFile, error)) {
        const QSettings settings(QString::fromStdString(settingsFile), QSettings::IniFormat);
        const QVariant path = settings.value(QStringLiteral("vaultPath"));
        // toInt gives 0 on failure too, so only this flag tells a stored 0 from a missing or
        // malformed host.
        bool isNumber = false;
        const int rawHost = settings.value(QStringLiteral("vaultHost")).toInt(&isNumber);
        const std::string text = path.toString().toStdString();
        // The result is only compared with null here; the raw number is cast to Host only after
        // this test has passed.
        if (!text.empty() && isNumber && VaultFormats::open(text, rawHost) != nullptr) {
            if (std::filesystem::is_directory(text, error)) {
                search.located = Located{text, static_cast<VaultReader::Host>(rawHost)};
                return search;
            }
            // Kept while the search goes on, so a result can carry both this path and a Dropbox
            // vault.
            search.missingRemembered = text;
        }
    }
    // The fixed Dropbox folder first, then those info.json records, as the viewer lists them.
    for (const DropboxFolders::Folder& folder : DropboxFolders::all(home)) {
        const std::string found = folder.path + "/Apps/1Password/1Password.agilekeychain";
        if (std::filesystem::exists(found, error)) {
            search.located = Located{found, VaultReader::Host::Dropbox};
            return search;
        }
        if (const auto opVaults = DropboxVaultSearch::opVaults(folder.path); !opVaults.empty()) {
            search.located = Located{opVaults.front(), VaultReader::Host::Dropbox};
            return search;
        }
    }
    return search;
}
