#pragma once

#include "toolkit/ViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class MainViewController;

// The controller of the unlock scene: hands the master password typed in its masked field to the
// root controller, which unlocks the vault. It names the vault it unlocks; when the vault does not
// unlock, a line under the field says why and the field's text is selected, so the next
// keystrokes replace it; typing clears the line. When no vault was chosen it offers
// "Choose a Vault…" in place of the field.
class AuthViewController : public ViewController {
    Q_OBJECT

public:
    AuthViewController();
    ~AuthViewController() override;

    // The root controller; set while it prepares "authEmbed". Not owned.
    virtual MainViewController* mainViewController() const;
    virtual void setMainViewController(MainViewController* mainViewController);

    // The masked password field (outlet).
    virtual QLineEdit* passwordField() const { return m_passwordField; }
    virtual void setPasswordField(QLineEdit* passwordField) { m_passwordField = passwordField; }

    // The line under the field, the vault's name, the button that offers the choice again, and
    // the controls of the password (hidden while there is no vault to unlock) (outlets).
    virtual QLabel* messageLabel() const { return m_messageLabel; }
    virtual void setMessageLabel(QLabel* label) { m_messageLabel = label; }
    virtual QLabel* vaultNameLabel() const { return m_vaultNameLabel; }
    virtual void setVaultNameLabel(QLabel* label) { m_vaultNameLabel = label; }
    virtual QPushButton* chooseVaultButton() const { return m_chooseVaultButton; }
    virtual void setChooseVaultButton(QPushButton* button) { m_chooseVaultButton = button; }
    virtual void setPasswordControls(QList<QWidget*> controls);

    // Names the vault the field unlocks (its folder path as the tooltip); an empty name hides it.
    virtual void showVaultName(const QString& name, const QString& path);
    // The vault did not unlock: `message` under the field, the field's text selected.
    virtual void showUnlockFailure(const QString& message);
    // Hides the line under the field (the user typed again).
    virtual void clearUnlockFailure();
    // True: no vault to unlock, "Choose a Vault…" in place of the password controls; false: the
    // password controls, the field focused.
    virtual void showChooseVault(bool choosing);
    // "Choose a Vault…": asks the root controller to present the choice again.
    virtual void chooseVault(QObject* sender);

    void viewDidLoad() override;
    // Puts the keyboard focus into the password field, so the user can type at once.
    void viewDidAppear() override;
    // The scene's action (Return in the field, the Unlock button): passes the field's text,
    // unchanged, to MainViewController::unlockVault and ignores the answer.
    virtual void authenticate(QObject* sender);

private:
    QPointer<MainViewController> m_mainViewController;
    QPointer<QLineEdit> m_passwordField;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_vaultNameLabel;
    QPointer<QPushButton> m_chooseVaultButton;
    QList<QPointer<QWidget>> m_passwordControls;
};
