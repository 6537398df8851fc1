#pragma once

#include "formats/VaultFormats.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>

class QWidget;

// "Open Other Vault…": asks for a vault folder anywhere on this computer and checks it before
// anything remembers it. A folder is accepted when a format recognises it (its name ends in
// ".agilekeychain" and it holds data/default/encryptionKeys.js, or in ".opvault" and it holds
// default/profile.js); otherwise an alert says which of the two it lacks.
class VaultFolderChooser {
public:
    // What asks the user for a folder: the folder's path, or "" when the user cancelled. The
    // default is a QFileDialog folder chooser over `parent`; tests put their own answer here.
    using Dialog = std::function<QString(QWidget* parent)>;

    VaultFolderChooser() = delete;

    static void setDialog(Dialog dialog);
    // Back to the QFileDialog folder chooser.
    static void resetDialog();

    // Asks for a folder; a folder that is refused shows its sentence in an alert and gives
    // null, as does cancelling. The vault is locked and was not read, beyond the checks.
    static std::shared_ptr<VaultReader> choose(QWidget* parent);

    // The sentence that refuses `folder`, or nothing when it is acceptable.
    static std::optional<QString> refusal(const std::string& folder);

    // A locked vault at `folder` (which must be acceptable): Dropbox when one of this user's
    // Dropbox folders holds it, a local folder otherwise.
    static std::shared_ptr<VaultReader> vaultAt(const std::string& folder, const std::string& home);
};
