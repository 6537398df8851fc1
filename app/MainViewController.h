#pragma once

#include "discovery/VaultSelectionDelegate.h"
#include "toolkit/ViewController.h"
#include "vault/SecretBytes.h"
#include "vault/VaultReader.h"

#include <expected>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

class AuthViewController;
class InactivityTimer;
class QAction;
class ScreenLockWatcher;
class Segue;
class VaultViewController;
class AuthViewController;
struct Preferences;

// The controller of the window's root scene. It decides what the user sees: it restores the
// remembered vault from the settings each time the root view appears (or presents the selection
// scene when none is remembered), unlocks that vault for the unlock scene, and then embeds the
// browser with the same vault object. The only writer of the settings "vaultPath" and
// "vaultHost" (QSettings through Defaults). The window's title names the vault
// ("NAME – Vorrel"); "Open Other Vault…" (Ctrl+O) switches to a vault folder chosen anywhere.
//
// Segues of the root scene: "authEmbed" (embeds the unlock scene while the view loads),
// "vaultEmbed" (embeds the browser; refused until the vault is unlocked), "vaultSelect"
// (presents the selection scene over the window), "preferences" (presents the preferences,
// Ctrl+,).
//
// Locking (Ctrl+L, the browser's Lock button, no input for the auto-lock delay, the desktop
// locking its screen) is the way back from the browser to the unlock scene for the same vault.
class MainViewController : public ViewController, public VaultSelectionDelegate {
    Q_OBJECT

public:
    static constexpr const char* vaultPathKey = "vaultPath";
    static constexpr const char* vaultHostKey = "vaultHost";

    MainViewController();
    ~MainViewController() override;

    // The container of the embedded unlock scene (outlet).
    virtual QWidget* authContainerView() const { return m_authContainerView; }
    virtual void setAuthContainerView(QWidget* authContainerView) {
        m_authContainerView = authContainerView;
    }

    // The chosen or restored vault. Storing a vault writes "vaultPath" then "vaultHost"; storing
    // nullptr writes nothing.
    virtual std::shared_ptr<VaultReader> vault() const { return m_vault; }
    void setVault(std::shared_ptr<VaultReader> vault) override;

    // True once the vault is unlocked; gates "vaultEmbed".
    virtual bool shouldLoadVaultViewController() const { return m_shouldLoadVaultViewController; }
    // Also enables the Lock action exactly while unlocked.
    virtual void setShouldLoadVaultViewController(bool shouldLoadVaultViewController);

    // Restores the vault from complete, usable settings (a text "vaultPath" and a "vaultHost" of
    // 1, 2 or 3), or presents the selection scene. Reads nothing but the settings.
    virtual void initVault();
    void viewDidAppear() override;
    void viewDidLoad() override;
    // Unlocks the vault with the master password; on success hides the unlock container and
    // embeds the browser. False, with nothing changed, when there is no vault or it does not
    // unlock; then the unlock scene shows why.
    virtual bool unlockVault(const std::string& password);

    // The same unlock in two halves, for a key derivation on another thread (AuthViewController).
    // What unlocking needs, read afresh from the current vault's key file; or why there is
    // nothing to unlock (no vault counts as a key file that cannot be read).
    virtual std::expected<std::shared_ptr<const UnlockStep>, UnlockError> prepareUnlock() const;
    // Stores the unwrapped key in `vault` and, as unlockVault does on success, hides the unlock
    // container and embeds the browser. False, with nothing changed, when `vault` is no longer
    // the current vault (another was chosen meanwhile).
    virtual bool completeUnlock(const std::shared_ptr<VaultReader>& vault, SecretBytes vaultKey);
    // Presents "Choose a Vault" again (the unlock scene's "Choose a Vault…").
    virtual void chooseVault(QObject* sender);
    // "Open Other Vault…" (Ctrl+O): a folder chooser; an acceptable vault folder becomes the
    // vault (remembered, locked), and the unlock scene asks for its password, also when another
    // vault was open.
    virtual void openOtherVault(QObject* sender);
    bool shouldPerformSegueWithIdentifier(const std::string& identifier, QObject* sender) override;
    void prepareForSegue(const Segue& segue, QObject* sender) override;

    // The reverse of unlockVault: every pane emptied and the browser taken out, the clipboard
    // cleared where it still holds a copy of ours, the vault key and items discarded, and the
    // unlock scene shown again for the same vault with an empty field. Does nothing while locked.
    virtual void lockVault();
    // True from a successful unlockVault until lockVault.
    bool isUnlocked() const { return m_shouldLoadVaultViewController; }

    // Takes the preferences into use: the clipboard's delay, the auto-lock delay (restarting a
    // running timer), locking with the screen.
    virtual void applyPreferences(const Preferences& preferences);
    // Locks the vault whenever `watcher` reports the screen locked (and the preferences ask for
    // it). The application gives it a watcher of the desktop's buses; tests one of a private bus.
    void watchScreenLock(ScreenLockWatcher* watcher);

    // Runs while the vault is unlocked; locks it when it times out.
    InactivityTimer* inactivityTimer() const { return m_inactivityTimer; }
    // The window's actions: Lock (Ctrl+L) and Preferences (Ctrl+,); nullptr until the view loads.
    QAction* lockAction() const { return m_lockAction; }
    QAction* preferencesAction() const { return m_preferencesAction; }
    // "Open Other Vault…" (Ctrl+O), an action of the window made by the root scene (outlet).
    QAction* openOtherVaultAction() const { return m_openOtherVaultAction; }
    void setOpenOtherVaultAction(QAction* action) { m_openOtherVaultAction = action; }
    // The embedded browser while unlocked, else nullptr.
    VaultViewController* vaultViewController() const;

signals:
    // The browser was embedded (and has embedded its outline, detail and panes) or taken out:
    // its actions came or went.
    void browserChanged();

private:
    void showUnlockedVault();
    void showVaultIdentity();
    void reselectLockedSelection();

    QPointer<QWidget> m_authContainerView;
    QPointer<AuthViewController> m_authViewController;
    QPointer<QObject> m_selection;
    std::shared_ptr<VaultReader> m_vault;
    bool m_shouldLoadVaultViewController = false;
    bool m_lockOnScreenLock = true;
    bool m_embeddingBrowser = false;
    bool m_lockRequested = false;
    InactivityTimer* m_inactivityTimer;
    QPointer<QAction> m_lockAction;
    QPointer<QAction> m_preferencesAction;
    QPointer<QAction> m_openOtherVaultAction;
    QPointer<VaultViewController> m_vaultViewController;
    // The item selected when the vault was locked, and that vault's folder: unlocking the same
    // vault selects it again.
    std::string m_lockedSelection;
    std::string m_lockedSelectionVault;
};
