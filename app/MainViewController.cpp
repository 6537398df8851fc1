/*
 * Carries a vault through its life in the main window: restored or chosen, unlocked, browsed and
 * locked again. Restoring and choosing both end in setVault, which records path and host in the
 * settings. Both ways of unlocking end in showUnlockedVault, which embeds the browser, and
 * lockVault undoes that and brings back the unlock scene. m_shouldLoadVaultViewController serves
 * as the unlocked flag: it gates the embed segue, the Lock action and lockVault itself.
 * prepareForSegue connects each scene to this controller or to the vault.
 */
#include "app/MainViewController.h"

#include "app/AuthViewController.h"
#include "app/HealthReportViewController.h"
#include "app/Preferences.h"
#include "app/PreferencesViewController.h"
#include "app/SegueLog.h"
#include "app/UnlockFailureText.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "discovery/VaultFolderChooser.h"
#include "discovery/VaultName.h"
#include "discovery/VaultSelectionViewController.h"
#include "formats/VaultFormats.h"
#include "toolkit/Defaults.h"
#include "toolkit/InactivityTimer.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ScreenLockWatcher.h"
#include "toolkit/SecretText.h"
#include "toolkit/Segue.h"
#include "toolkit/WaitCursor.h"

#include <utility>

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QString>

MainViewController::MainViewController() : m_inactivityTimer(new InactivityTimer(this)) {
    connect(m_inactivityTimer, &InactivityTimer::timedOut, this, [this] { lockVault(); });
}

MainViewController::~MainViewController() {
    // A selection scene still open is deleted with the window after this part of the object is
    // gone: it must not report its end here.
    if (m_selection) {
        disconnect(m_selection, nullptr, this, nullptr);
    }
}

void MainViewController::setVault(std::shared_ptr<VaultReader> vault) {
    m_vault = std::move(vault);
    // A null vault leaves the stored path and host untouched, so the next start can still restore
    // the last one.
    if (m_vault) {
        Defaults defaults;
        defaults.setString(vaultPathKey, m_vault->path());
        defaults.setInteger(vaultHostKey, static_cast<int>(m_vault->host()));
        defaults.synchronize();
    }
    showVaultIdentity();
}

void MainViewController::setShouldLoadVaultViewController(bool shouldLoadVaultViewController) {
    m_shouldLoadVaultViewController = shouldLoadVaultViewController;
    // The action does not exist before viewDidLoad, which reads the flag itself when it creates
    // it.
    if (m_lockAction) {
        m_lockAction->setEnabled(shouldLoadVaultViewController);
    }
}

VaultViewController* MainViewController::vaultViewController() const {
    return m_vaultViewController;
}

void MainViewController::showVaultIdentity() {
    QString name;
    if (m_vault) {
        name = QString::fromStdString(
            VaultName::of(m_vault->path(), m_vault->host(), QDir::homePath().toStdString()));
    }
    // A view placed inside another widget is no window and has no title of its own to set.
    if (QWidget* root = isViewLoaded() ? view() : nullptr; root != nullptr && root->isWindow()) {
        // The product's name last: the platform appends the application's display name to a
        // title that does not end with it, which would name the product twice.
        root->setWindowTitle(name.isEmpty() ? QStringLiteral("Vorrel")
                                            : name + QStringLiteral(" – Vorrel"));
    }
    if (m_authViewController) {
        m_authViewController->showVaultName(name, m_vault ? QString::fromStdString(m_vault->path())
                                                          : QString());
        m_authViewController->offerPasswordHint(m_vault);
        // The choice is only ever hidden here; the handler for a closed selection scene in
        // prepareForSegue shows it.
        if (m_vault) {
            m_authViewController->showChooseVault(false);
        }
    }
}

void MainViewController::chooseVault(QObject* sender) {
    performSegueWithIdentifier("vaultSelect", sender);
}

void MainViewController::openOtherVault(QObject* /*sender*/) {
    std::shared_ptr<VaultReader> chosen = VaultFolderChooser::choose(view());
    // Without a choice the present vault stays as it is, unlocked or not.
    if (!chosen) {
        return;
    }
    // The vault open so far is locked first: its panes, its copy on the clipboard, its key and
    // its items go, as with Ctrl+L.
    lockVault();
    // Must follow the lock: lockVault reads the path of m_vault and locks that object, so after an
    // earlier swap it would act on the new vault and leave the old one unlocked.
    setVault(std::move(chosen));
    if (m_authViewController && m_authViewController->passwordField()) {
        // The failure message and any typed password were meant for the previous vault.
        m_authViewController->clearUnlockFailure();
        SecretText::clear(m_authViewController->passwordField());
        m_authViewController->passwordField()->setFocus(Qt::OtherFocusReason);
    }
}

void MainViewController::initVault() {
    std::shared_ptr<VaultReader> restored;
    {
        // The inner scope ends this settings object before setVault creates its own to write.
        const Defaults defaults;
        const std::optional<std::string> path = defaults.stringForKey(vaultPathKey);
        const std::optional<int> host = defaults.integerForKey(vaultHostKey);
        if (path && host) {
            // A host other than 1 or 2 names no storage service: the settings are unusable.
            restored = VaultFormats::open(*path, *host);
        }
    }
    // Covers a missing path, a missing host and a vault that could not be opened; all three lead
    // to the selection scene.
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
    m_lockAction->setEnabled(m_shouldLoadVaultViewController);
    connect(m_lockAction, &QAction::triggered, this, [this] { lockVault(); });
    window->addAction(m_lockAction);

    m_preferencesAction = new QAction(tr("&Preferences…"), window);
    m_preferencesAction->setObjectName(QStringLiteral("preferencesAction"));
    m_preferencesAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Comma));
    m_preferencesAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_preferencesAction, &QAction::triggered, this,
            [this] { performSegueWithIdentifier("preferences", m_preferencesAction); });
    window->addAction(m_preferencesAction);

    // Applied at load, so the clipboard, auto-lock and screen lock settings are in force before
    // the first unlock.
    applyPreferences(Preferences::read(Defaults()));
}

void MainViewController::applyPreferences(const Preferences& preferences) {
    Pasteboard::setClearDelay(preferences.clipboardClearDelay());
    m_inactivityTimer->setInterval(preferences.autoLockDelay());
    // Only a flag is stored. The watcher's connection stays in place and tests it at each screen
    // lock, so changing the setting needs no reconnecting.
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

// Serves the Lock action, the inactivity timer, the screen lock and the change to another vault.
// The order matters: the selection is read while the outline still exists, then the browser's
// contents and the browser itself go, and only then is the vault locked, so that no pane is left
// showing a vault without its key.
void MainViewController::lockVault() {
    // Already locked, so there is nothing to undo. Returning here also keeps a half-typed password
    // in the unlock field when the screen locks.
    if (!m_shouldLoadVaultViewController) {
        return;
    }
    if (m_embeddingBrowser) {
        // Several requests during one embed collapse into this flag; showUnlockedVault carries out
        // the lock once.
        m_lockRequested = true;
        return;
    }
    m_inactivityTimer->stop();
    m_lockedSelection.clear();
    m_lockedSelectionVault.clear();
    if (m_vaultViewController) {
        if (VaultOutlineViewController* outline =
                m_vaultViewController->vaultOutlineViewController();
            outline != nullptr && m_vault) {
            m_lockedSelection = outline->selectedItemIdentifier();
            // The path is kept with the identifier so that the selection is not looked up in a
            // different vault later.
            m_lockedSelectionVault = m_vault->path();
        }
        m_vaultViewController->discardContents();
    }
    removeEmbeddedController("vaultEmbed");
    m_vaultViewController = nullptr;
    emit browserChanged();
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
        // The wait cursor's scope closes before showUnlockedVault, whose embed may stop in an
        // alert that the user has to answer.
        const WaitCursor waiting;
        if (const auto unlocked = m_vault->unlock(password); !unlocked) {
            if (m_authViewController) {
                m_authViewController->showUnlockFailure(
                    UnlockFailureText::of(unlocked.error(), m_vault->keyFileName()));
            }
            return false;
        }
    }
    showUnlockedVault();
    return true;
}

// First half of an unlock in two parts: the caller receives a step, and the key that results goes
// to completeUnlock. Nothing in this object changes here, and a missing vault is reported as an
// error, not as a null step.
std::expected<std::shared_ptr<const UnlockStep>, UnlockError>
MainViewController::prepareUnlock() const {
    if (!m_vault) {
        return std::unexpected(UnlockError::KeyFileUnreadable);
    }
    return m_vault->prepareUnlock();
}

bool MainViewController::completeUnlock(const std::shared_ptr<VaultReader>& vault,
                                        SecretBytes vaultKey) {
    // Another vault may have been chosen since prepareUnlock, and a key fits only the vault it was
    // made for. The comparison is by object, so the same folder opened again as a new reader is
    // refused as well.
    if (!vault || vault != m_vault) {
        return false;
    }
    m_vault->acceptKey(std::move(vaultKey));
    showUnlockedVault();
    return true;
}

void MainViewController::showUnlockedVault() {
    if (m_authContainerView) {
        m_authContainerView->hide();
    }
    // Must come before the segue, since shouldPerformSegueWithIdentifier refuses "vaultEmbed"
    // while the flag is false.
    setShouldLoadVaultViewController(true);
    // The browser's load may wait in an alert (a damaged index), whose event loop can deliver a
    // lock; taking the browser out under its own viewDidLoad is left until the embed returns.
    m_embeddingBrowser = true;
    performSegueWithIdentifier("vaultEmbed", this);
    m_embeddingBrowser = false;
    emit browserChanged();
    m_inactivityTimer->start();
    reselectLockedSelection();
    // Comes last so that lockVault undoes a finished unlock: it stops the timer just started and
    // can remember the selection just restored for the next unlock.
    if (m_lockRequested) {
        m_lockRequested = false;
        lockVault();
    }
}

void MainViewController::reselectLockedSelection() {
    // Both values are emptied before any check, so a remembered selection is used at most once. If
    // an item was selected in one vault and another is unlocked next, the paths differ and the
    // selection is dropped.
    const std::string selection = std::exchange(m_lockedSelection, {});
    const std::string vault = std::exchange(m_lockedSelectionVault, {});
    if (selection.empty() || !m_vault || m_vault->path() != vault || !m_vaultViewController) {
        return;
    }
    if (VaultOutlineViewController* outline = m_vaultViewController->vaultOutlineViewController()) {
        outline->selectItemWithIdentifier(selection);
    }
}

bool MainViewController::shouldPerformSegueWithIdentifier(const std::string& identifier,
                                                          QObject* /*sender*/) {
    // Only the browser depends on the unlocked state; other segues may run at any time.
    if (identifier == "vaultEmbed") {
        return shouldLoadVaultViewController();
    }
    return true;
}

void MainViewController::prepareForSegue(const Segue& segue, QObject* /*sender*/) {
    SegueLog::write(segue);
    // A segue without an identifier is logged but needs no setup.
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
                // Does nothing if a vault was chosen, as setVault has then already updated the
                // unlock scene.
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
            // Set while the segue runs, so the browserChanged signal and the reselection that
            // follow in showUnlockedVault already find the browser.
            m_vaultViewController = browser;
        }
    } else if (identifier == "preferences") {
        if (auto* preferences = segue.destinationAs<PreferencesViewController>()) {
            preferences->setMainViewController(this);
        }
    } else if (identifier == "healthReport") {
        if (auto* report = segue.destinationAs<HealthReportViewController>()) {
            report->setMainViewController(this);
        }
    }
}
