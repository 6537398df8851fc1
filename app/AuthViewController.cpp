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

MainViewController* AuthViewController::mainViewController() const {
    return m_mainViewController;
}
