/*
 * Passes the typed password to the root controller and switches the scene between asking for it
 * and offering the choice of a vault. Controls are held by QPointer, which turns null when its
 * widget is destroyed, so the methods test a control before they use it and skip one that is gone
 * or was not set. Failure to unlock comes back through showUnlockFailure(), not through a result
 * used in authenticate().
 */
#include "app/AuthViewController.h"

#include "app/MainViewController.h"

AuthViewController::AuthViewController() = default;

AuthViewController::~AuthViewController() = default;

void AuthViewController::setMainViewController(MainViewController* mainViewController) {
    m_mainViewController = mainViewController;
}

void AuthViewController::viewDidLoad() {
    ViewController::viewDidLoad();
}

void AuthViewController::viewDidAppear() {
    if (m_passwordField) {
        m_passwordField->setFocus(Qt::OtherFocusReason);
    }
}

void AuthViewController::authenticate(QObject* /*sender*/) {
    if (!m_mainViewController || !m_passwordField) {
        return;
    }
    // The password goes straight from the field to the vault; nothing here keeps a copy.
    m_mainViewController->unlockVault(m_passwordField->text().toStdString());
}

void AuthViewController::setPasswordControls(QList<QWidget*> controls) {
    // Cleared first, so a second call replaces the earlier controls instead of adding to them.
    m_passwordControls.clear();
    for (QWidget* control : controls) {
        m_passwordControls.append(control);
    }
}

void AuthViewController::showVaultName(const QString& name, const QString& path) {
    if (!m_vaultNameLabel) {
        return;
    }
    m_vaultNameLabel->setText(tr("Vault: %1").arg(name));
    m_vaultNameLabel->setToolTip(path);
    m_vaultNameLabel->setAccessibleDescription(path);
    m_vaultNameLabel->setVisible(!name.isEmpty());
}

void AuthViewController::showUnlockFailure(const QString& message) {
    if (m_messageLabel) {
        m_messageLabel->setText(message);
        m_messageLabel->show();
    }
    if (m_passwordField) {
        m_passwordField->setFocus(Qt::OtherFocusReason);
        m_passwordField->selectAll();
    }
}

void AuthViewController::clearUnlockFailure() {
    if (m_messageLabel) {
        m_messageLabel->hide();
        m_messageLabel->clear();
    }
}

void AuthViewController::showChooseVault(bool choosing) {
    for (const QPointer<QWidget>& control : m_passwordControls) {
        if (control) {
            control->setVisible(!choosing);
        }
    }
    // A failure message speaks of an attempt on a vault, so it goes when there is none to unlock.
    if (choosing) {
        clearUnlockFailure();
    }
    if (m_chooseVaultButton) {
        m_chooseVaultButton->setVisible(choosing);
        if (choosing) {
            m_chooseVaultButton->setFocus(Qt::OtherFocusReason);
        }
    }
    // Comes after the loop that shows the controls again, since a hidden widget cannot hold the
    // keyboard focus.
    if (!choosing && m_passwordField) {
        m_passwordField->setFocus(Qt::OtherFocusReason);
    }
}

void AuthViewController::chooseVault(QObject* sender) {
    if (m_mainViewController) {
        m_mainViewController->chooseVault(sender);
    }
}

MainViewController* AuthViewController::mainViewController() const {
    return m_mainViewController;
}
