#pragma once

#include "toolkit/ViewController.h"

#include <QLineEdit>
#include <QPointer>

class MainViewController;

// The controller of the unlock scene: hands the master password typed in its masked field to the
// root controller, which unlocks the vault. Shows no result; the field keeps its text.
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

    void viewDidLoad() override;
    // Puts the keyboard focus into the password field, so the user can type at once.
    void viewDidAppear() override;
    // The scene's action (Return in the field, the Unlock button): passes the field's text,
    // unchanged, to MainViewController::unlockVault and ignores the answer.
    virtual void authenticate(QObject* sender);

private:
    QPointer<MainViewController> m_mainViewController;
    QPointer<QLineEdit> m_passwordField;
};
