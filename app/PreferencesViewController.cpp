/*
 * Fills the fields from the stored preferences when the view loads and reads them back on save.
 * Edits live only in the widgets until then, so cancel has nothing to undo. Each outlet is checked
 * before use, and a missing one leaves its preference as stored.
 */
#include "app/PreferencesViewController.h"

#include "app/MainViewController.h"
#include "app/Preferences.h"
#include "toolkit/Defaults.h"
#include "toolkit/QuitShortcut.h"

PreferencesViewController::PreferencesViewController() = default;

PreferencesViewController::~PreferencesViewController() = default;

MainViewController* PreferencesViewController::mainViewController() const {
    return m_mainViewController;
}

void PreferencesViewController::setMainViewController(MainViewController* controller) {
    m_mainViewController = controller;
}

void PreferencesViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Presented in a window-modal dialog, which blocks the main window's Ctrl+Q.
    QuitShortcut::install(view());
    const Preferences stored = Preferences::read(Defaults());
    if (m_clipboardClearField) {
        // The range comes before the value: a spin box clamps to its current range, by default 0
        // to 99, so a stored 600 would show as 99.
        m_clipboardClearField->setRange(0, Preferences::maxClipboardClearSeconds);
        m_clipboardClearField->setValue(stored.clipboardClearSeconds);
    }
    if (m_autoLockField) {
        m_autoLockField->setRange(0, Preferences::maxAutoLockMinutes);
        m_autoLockField->setValue(stored.autoLockMinutes);
    }
    if (m_lockOnScreenLockBox) {
        m_lockOnScreenLockBox->setChecked(stored.lockOnScreenLock);
    }
}

void PreferencesViewController::save(QObject* /*sender*/) {
    // Starts from the stored values, not the defaults, so that a preference without a field is
    // written back unchanged.
    Preferences chosen = Preferences::read(Defaults());
    if (m_clipboardClearField) {
        chosen.clipboardClearSeconds = m_clipboardClearField->value();
    }
    if (m_autoLockField) {
        chosen.autoLockMinutes = m_autoLockField->value();
    }
    if (m_lockOnScreenLockBox) {
        chosen.lockOnScreenLock = m_lockOnScreenLockBox->isChecked();
    }
    {
        Defaults defaults;
        // Stored before the root controller is told, from the same values it is then given.
        chosen.write(defaults);
        defaults.synchronize();
    }
    if (m_mainViewController) {
        m_mainViewController->applyPreferences(chosen);
    }
    dismissController(this);
}

void PreferencesViewController::cancel(QObject* /*sender*/) {
    dismissController(this);
}
