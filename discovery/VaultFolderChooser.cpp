/*
 * Asks for a folder, checks it and opens a vault reader on it. choose runs the steps in a fixed
 * order: the current dialog function, then refusal, then vaultAt, and it stops with null at a
 * cancelled or refused folder. The dialog function is one process-wide object, so what setDialog
 * puts there answers each later choose until resetDialog. Paths lose their trailing slashes before
 * they are compared or opened.
 */
#include "discovery/VaultFolderChooser.h"

#include "toolkit/Alert.h"
#include "vault/DropboxFolders.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace {

QString nativeDialog(QWidget* parent) {
    return QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("VaultFolderChooser", "Open Other Vault"),
        QDir::homePath(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

// Built on first use and returned by reference, so setDialog and resetDialog assign to the same
// object that choose calls.
VaultFolderChooser::Dialog& currentDialog() {
    static VaultFolderChooser::Dialog dialog = nativeDialog;
    return dialog;
}

// No trailing slash, so the name and the remembered path are the folder's own.
std::string withoutTrailingSlashes(std::string path) {
    // Stopping at one character keeps the root: "/a/b//" becomes "/a/b", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

void VaultFolderChooser::setDialog(Dialog dialog) {
    // The function must be callable: choose calls it untested, and an empty std::function throws
    // std::bad_function_call.
    currentDialog() = std::move(dialog);
}

void VaultFolderChooser::resetDialog() {
    currentDialog() = nativeDialog;
}

std::shared_ptr<VaultReader> VaultFolderChooser::choose(QWidget* parent) {
    const QString chosen = currentDialog()(parent);
    if (chosen.isEmpty()) {
        return nullptr;
    }
    const std::string folder = withoutTrailingSlashes(chosen.toStdString());
    if (const auto refused = refusal(folder)) {
        Alert::runModal(*refused, parent);
        return nullptr;
    }
    return vaultAt(folder, QDir::homePath().toStdString());
}

std::optional<QString> VaultFolderChooser::refusal(const std::string& folder) {
    const std::string path = withoutTrailingSlashes(folder);
    // filename() of a path ending in a slash is empty, so the trimming above has to come first.
    const QString name = QString::fromStdString(std::filesystem::path(path).filename().string());
    for (const VaultFormat* format : VaultFormats::all()) {
        if (!name.endsWith(QString::fromUtf8(format->folderSuffix()))) {
            continue;
        }
        // The first format whose suffix fits decides alone: a folder named like a vault but
        // lacking that format's key file is refused here, and no later format is tried.
        if (format->recognises(path)) {
            return std::nullopt;
        }
        return QCoreApplication::translate("VaultFolderChooser",
                                           "“%1” is not a usable vault: it has no %2.")
            .arg(name, QString::fromStdString(format->keyFileName()));
    }
    return QCoreApplication::translate(
               "VaultFolderChooser",
               "“%1” is not a vault: a vault folder's name ends in .agilekeychain or .opvault.")
        .arg(name);
}

std::shared_ptr<VaultReader> VaultFolderChooser::vaultAt(const std::string& folder,
                                                         const std::string& home) {
    const std::string path = withoutTrailingSlashes(folder);
    // Only the null test outlives this statement, because the temporary folder list is destroyed
    // at its end.
    const bool inDropbox = DropboxFolders::holding(DropboxFolders::all(home), path) != nullptr;
    return VaultFormats::open(path, inDropbox ? VaultReader::Host::Dropbox
                                              : VaultReader::Host::LocalFolder);
}
