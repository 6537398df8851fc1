#pragma once

#include "toolkit/ViewController.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPointer>
#include <QSpinBox>

class MainViewController;

// The preferences dialog (Ctrl+,): how long a copy stays on the clipboard, how long without
// input before the vault locks, and whether it locks with the screen. Shows the stored
// preferences; save() writes them and hands them to the root controller, which applies them at
// once; both save() and cancel() close the dialog.
class PreferencesViewController : public ViewController {
    Q_OBJECT

public:
    PreferencesViewController();
    ~PreferencesViewController() override;

    // The root controller; set while it prepares the segue "preferences". Not owned.
    MainViewController* mainViewController() const;
    void setMainViewController(MainViewController* controller);

    // Outlets: seconds until the clipboard clears and minutes until the auto-lock, 0 shown as
    // "Never"; the lock-with-the-screen check box.
    QSpinBox* clipboardClearField() const { return m_clipboardClearField; }
    void setClipboardClearField(QSpinBox* field) { m_clipboardClearField = field; }
    QSpinBox* autoLockField() const { return m_autoLockField; }
    void setAutoLockField(QSpinBox* field) { m_autoLockField = field; }
    QCheckBox* lockOnScreenLockBox() const { return m_lockOnScreenLockBox; }
    void setLockOnScreenLockBox(QCheckBox* box) { m_lockOnScreenLockBox = box; }

    void viewDidLoad() override;
    virtual void save(QObject* sender);
    virtual void cancel(QObject* sender);

private:
    QPointer<MainViewController> m_mainViewController;
    QPointer<QSpinBox> m_clipboardClearField;
    QPointer<QSpinBox> m_autoLockField;
    QPointer<QCheckBox> m_lockOnScreenLockBox;
};
