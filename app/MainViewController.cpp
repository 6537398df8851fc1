#include "app/MainViewController.h"

#include "app/AuthViewController.h"
#include "app/SegueLog.h"
#include "app/UnlockFailureText.h"
#include "app/VaultViewController.h"
#include "discovery/VaultFolderChooser.h"
#include "discovery/VaultName.h"
#include "discovery/VaultSelectionViewController.h"
#include "toolkit/Defaults.h"
#include "toolkit/Segue.h"
#include "toolkit/WaitCursor.h"
#include "vault/Vault.h"

#include <utility>

#include <QDir>
#include <QString>

MainViewController::MainViewController() = default;

MainViewController::~MainViewController() {
    // A selection scene still open is deleted with the window after this part of the object is
    // gone: it must not report its end here.
    if (m_selection) {
        disconnect(m_selection, nullptr, this, nullptr);
    }
}

void MainViewController::setVault(std::shared_ptr<Vault> vault) {
    m_vault = std::move(vault);
    if (m_vault) {
        Defaults defaults;
        defaults.setString(vaultPathKey, m_vault->path());
        defaults.setInteger(vaultHostKey, static_cast<int>(m_vault->host()));
        defaults.synchronize();
    }
    showVaultIdentity();
}

void MainViewController::showVaultIdentity() {
    QString name;
    if (m_vault) {
        name = QString::fromStdString(
            VaultName::of(m_vault->path(), m_vault->host(), QDir::homePath().toStdString()));
    }
    if (QWidget* root = isViewLoaded() ? view() : nullptr; root != nullptr && root->isWindow()) {
        root->setWindowTitle(name.isEmpty() ? QStringLiteral("Vorrel")
                                            : QStringLiteral("Vorrel – ") + name);
    }
    if (m_authViewController) {
        m_authViewController->showVaultName(name, m_vault ? QString::fromStdString(m_vault->path())
                                                          : QString());
        if (m_vault) {
            m_authViewController->showChooseVault(false);
        }
    }
}

void MainViewController::chooseVault(QObject* sender) {
    performSegueWithIdentifier("vaultSelect", sender);
}

void MainViewController::openOtherVault(QObject* /*sender*/) {
    std::shared_ptr<Vault> chosen = VaultFolderChooser::choose(view());
    if (!chosen) {
        return;
    }
    closeBrowser();
    setVault(std::move(chosen));
    if (m_authViewController && m_authViewController->passwordField()) {
        m_authViewController->clearUnlockFailure();
        m_authViewController->passwordField()->clear();
        m_authViewController->passwordField()->setFocus(Qt::OtherFocusReason);
    }
}

void MainViewController::closeBrowser() {
    // The browser of the vault open so far goes, and with it that vault's key and items.
    for (ViewController* child : childViewControllers()) {
        if (auto* browser = qobject_cast<VaultViewController*>(child)) {
            if (QWidget* browserView = browser->view()) {
                browserView->hide();
            }
            browser->setParent(nullptr);
            browser->deleteLater();
        }
    }
    setShouldLoadVaultViewController(false);
    if (m_authContainerView) {
        m_authContainerView->show();
    }
}

void MainViewController::initVault() {
    std::shared_ptr<Vault> restored;
    {
        const Defaults defaults;
        const std::optional<std::string> path = defaults.stringForKey(vaultPathKey);
        const std::optional<int> host = defaults.integerForKey(vaultHostKey);
        if (path && host) {
            // A host other than 1 or 2 names no storage service: the settings are unusable.
            restored = Vault::initWithPath(*path, *host);
        }
    }
    if (!restored) {
        performSegueWithIdentifier("vaultSelect", this);
        return;
    }
    setVault(std::move(restored));
}

void MainViewController::viewDidAppear() {
    initVault();
}

void MainViewController::viewDidLoad() {
    ViewController::viewDidLoad();
}

bool MainViewController::unlockVault(const std::string& password) {
    if (!m_vault) {
        return false;
    }
    {
        const WaitCursor waiting;
        if (const auto unlocked = m_vault->authenticate(password); !unlocked) {
            if (m_authViewController) {
                m_authViewController->showUnlockFailure(UnlockFailureText::of(unlocked.error()));
            }
            return false;
        }
    }
    if (m_authContainerView) {
        m_authContainerView->hide();
    }
    setShouldLoadVaultViewController(true);
    performSegueWithIdentifier("vaultEmbed", this);
    return true;
}

bool MainViewController::shouldPerformSegueWithIdentifier(const std::string& identifier,
                                                          QObject* /*sender*/) {
    if (identifier == "vaultEmbed") {
        return shouldLoadVaultViewController();
    }
    return true;
}

void MainViewController::prepareForSegue(const Segue& segue, QObject* /*sender*/) {
    SegueLog::write(segue);
    if (!segue.identifier()) {
        return;
    }
    const std::string& identifier = *segue.identifier();
    if (identifier == "vaultSelect") {
        if (auto* selection = segue.destinationAs<VaultSelectionViewController>()) {
            selection->setMainViewController(this);
            m_selection = selection;
            // Closed without a choice: the unlock scene offers the choice again instead of a
            // field that cannot unlock anything.
            connect(selection, &QObject::destroyed, this, [this] {
                if (!m_vault && m_authViewController) {
                    m_authViewController->showChooseVault(true);
                }
            });
        }
    } else if (identifier == "authEmbed") {
        if (auto* auth = segue.destinationAs<AuthViewController>()) {
            auth->setMainViewController(this);
            m_authViewController = auth;
        }
    } else if (identifier == "vaultEmbed") {
        if (auto* browser = segue.destinationAs<VaultViewController>()) {
            browser->setVault(m_vault);
        }
    }
}
