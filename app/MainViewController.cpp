#include "app/MainViewController.h"

#include "app/AuthViewController.h"
#include "app/SegueLog.h"
#include "app/VaultViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "toolkit/Defaults.h"
#include "toolkit/Segue.h"
#include "toolkit/WaitCursor.h"
#include "vault/Vault.h"

#include <utility>

MainViewController::MainViewController() = default;

MainViewController::~MainViewController() = default;

void MainViewController::setVault(std::shared_ptr<Vault> vault) {
    m_vault = std::move(vault);
    if (m_vault) {
        Defaults defaults;
        defaults.setString(vaultPathKey, m_vault->path());
        defaults.setInteger(vaultHostKey, static_cast<int>(m_vault->host()));
        defaults.synchronize();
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
        if (!m_vault->authenticate(password)) {
            return false;
        }
    }
    showUnlockedVault();
    return true;
}

std::shared_ptr<const EncryptionKey> MainViewController::unlockEntry() const {
    if (!m_vault) {
        return nullptr;
    }
    auto entry = m_vault->unlockEntry();
    return entry ? std::move(*entry) : nullptr;
}

bool MainViewController::completeUnlock(const std::shared_ptr<Vault>& vault, SecretBytes vaultKey) {
    if (!vault || vault != m_vault) {
        return false;
    }
    m_vault->setEncryptionKey(std::move(vaultKey));
    showUnlockedVault();
    return true;
}

void MainViewController::showUnlockedVault() {
    if (m_authContainerView) {
        m_authContainerView->hide();
    }
    setShouldLoadVaultViewController(true);
    performSegueWithIdentifier("vaultEmbed", this);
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
        }
    } else if (identifier == "authEmbed") {
        if (auto* auth = segue.destinationAs<AuthViewController>()) {
            auth->setMainViewController(this);
        }
    } else if (identifier == "vaultEmbed") {
        if (auto* browser = segue.destinationAs<VaultViewController>()) {
            browser->setVault(m_vault);
        }
    }
}
