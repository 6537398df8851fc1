#pragma once

#include "discovery/VaultSelectionDelegate.h"
#include "toolkit/ViewController.h"

#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

class AuthViewController;
class Segue;
class Vault;

// The controller of the window's root scene. It decides what the user sees: it restores the
// remembered vault from the settings each time the root view appears (or presents the selection
// scene when none is remembered), unlocks that vault for the unlock scene, and then embeds the
// browser with the same vault object. The only writer of the settings "vaultPath" and
// "vaultHost" (QSettings through Defaults). The window's title names the vault
// ("Vorrel – NAME"); "Open Other Vault…" (Ctrl+O) switches to a vault folder chosen anywhere.
//
// Segues of the root scene: "authEmbed" (embeds the unlock scene while the view loads),
// "vaultEmbed" (embeds the browser; refused until the vault is unlocked), "vaultSelect"
// (presents the selection scene over the window).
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
    virtual std::shared_ptr<Vault> vault() const { return m_vault; }
    void setVault(std::shared_ptr<Vault> vault) override;

    // True once the vault is unlocked; gates "vaultEmbed".
    virtual bool shouldLoadVaultViewController() const { return m_shouldLoadVaultViewController; }
    virtual void setShouldLoadVaultViewController(bool shouldLoadVaultViewController) {
        m_shouldLoadVaultViewController = shouldLoadVaultViewController;
    }

    // Restores the vault from complete, usable settings (a text "vaultPath" and a "vaultHost" of
    // 1, 2 or 3), or presents the selection scene. Reads nothing but the settings.
    virtual void initVault();
    void viewDidAppear() override;
    void viewDidLoad() override;
    // Unlocks the vault with the master password; on success hides the unlock container and
    // embeds the browser. False, with nothing changed, when there is no vault or it does not
    // unlock; then the unlock scene shows why.
    virtual bool unlockVault(const std::string& password);
    // Presents "Choose a Vault" again (the unlock scene's "Choose a Vault…").
    virtual void chooseVault(QObject* sender);
    // "Open Other Vault…" (Ctrl+O): a folder chooser; an acceptable vault folder becomes the
    // vault (remembered, locked), and the unlock scene asks for its password, also when another
    // vault was open.
    virtual void openOtherVault(QObject* sender);
    bool shouldPerformSegueWithIdentifier(const std::string& identifier, QObject* sender) override;
    void prepareForSegue(const Segue& segue, QObject* sender) override;

private:
    void showVaultIdentity();
    void closeBrowser();

    QPointer<QWidget> m_authContainerView;
    QPointer<AuthViewController> m_authViewController;
    QPointer<QObject> m_selection;
    std::shared_ptr<Vault> m_vault;
    bool m_shouldLoadVaultViewController = false;
};
