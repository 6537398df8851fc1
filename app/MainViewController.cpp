#include "app/MainViewController.h"

#include "app/AuthViewController.h"
#include "app/Preferences.h"
#include "app/PreferencesViewController.h"
#include "app/SegueLog.h"
#include "app/VaultViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "toolkit/Defaults.h"
#include "toolkit/InactivityTimer.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ScreenLockWatcher.h"
#include "toolkit/SecretText.h"
#include "toolkit/Segue.h"
#include "toolkit/WaitCursor.h"
#include "vault/Vault.h"

#include <utility>

#include <QAction>
#include <QKeySequence>

MainViewController::MainViewController() : m_inactivityTimer(new InactivityTimer(this)) {
    connect(m_inactivityTimer, &InactivityTimer::timedOut, this, [this] { lockVault(); });
}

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
    QWidget* window = view();
    m_lockAction = new QAction(tr("&Lock"), window);
    m_lockAction->setObjectName(QStringLiteral("lockAction"));
    m_lockAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_L));
    m_lockAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_lockAction, &QAction::triggered, this, [this] { lockVault(); });
    window->addAction(m_lockAction);

    m_preferencesAction = new QAction(tr("&Preferences…"), window);
    m_preferencesAction->setObjectName(QStringLiteral("preferencesAction"));
    m_preferencesAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Comma));
    m_preferencesAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_preferencesAction, &QAction::triggered, this,
            [this] { performSegueWithIdentifier("preferences", m_preferencesAction); });
    window->addAction(m_preferencesAction);

    applyPreferences(Preferences::read(Defaults()));
}

void MainViewController::applyPreferences(const Preferences& preferences) {
    Pasteboard::setClearDelay(preferences.clipboardClearDelay());
    m_inactivityTimer->setInterval(preferences.autoLockDelay());
    m_lockOnScreenLock = preferences.lockOnScreenLock;
}

void MainViewController::watchScreenLock(ScreenLockWatcher* watcher) {
    if (watcher == nullptr) {
        return;
    }
    connect(watcher, &ScreenLockWatcher::screenLocked, this, [this] {
        if (m_lockOnScreenLock) {
            lockVault();
        }
    });
}

void MainViewController::lockVault() {
    if (!m_shouldLoadVaultViewController) {
        return;
    }
    if (m_embeddingBrowser) {
        m_lockRequested = true;
        return;
    }
    m_inactivityTimer->stop();
    if (m_vaultViewController) {
        m_vaultViewController->discardContents();
    }
    removeEmbeddedController("vaultEmbed");
    Pasteboard::clearCopies();
    if (m_vault) {
        m_vault->lock();
    }
    setShouldLoadVaultViewController(false);
    if (m_authViewController) {
        SecretText::clear(m_authViewController->passwordField());
    }
    if (m_authContainerView) {
        // Showing it again lets the unlock scene take the keyboard focus (viewDidAppear).
        m_authContainerView->show();
    }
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
    // The browser's load may wait in an alert (a damaged index), whose event loop can deliver a
    // lock; taking the browser out under its own viewDidLoad is left until the embed returns.
    m_embeddingBrowser = true;
    performSegueWithIdentifier("vaultEmbed", this);
    m_embeddingBrowser = false;
    m_inactivityTimer->start();
    if (m_lockRequested) {
        m_lockRequested = false;
        lockVault();
    }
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
            m_authViewController = auth;
        }
    } else if (identifier == "vaultEmbed") {
        if (auto* browser = segue.destinationAs<VaultViewController>()) {
            browser->setVault(m_vault);
            m_vaultViewController = browser;
        }
    } else if (identifier == "preferences") {
        if (auto* preferences = segue.destinationAs<PreferencesViewController>()) {
            preferences->setMainViewController(this);
        }
    }
}
