#include "app/AuthViewController.h"
#include "app/PasswordHintOffer.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Actions.h"
#include "toolkit/CapsLockWatcher.h"
#include "toolkit/ElidedLabel.h"
#include "toolkit/ErrorLine.h"
#include "toolkit/PasswordRevealToggle.h"
#include "toolkit/SceneBuilder.h"
#include "ui_UnlockScene.h"

#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QShortcut>

// The master password field; Return in it and the Unlock button both submit it. Under it the line
// that says why the vault did not unlock (cleared as soon as the user types) and, when no vault
// was chosen, "Choose a Vault…" in place of the password controls. Below, the busy part shown
// while the key is derived.
Scene unlockScene() {
    using Form = Ui::UnlockScene;
    return SceneBuilder<AuthViewController, Form>("Unlock")
        .wire([](AuthViewController& controller, Form& form) {
            controller.setPasswordField(form.passwordField);
            connectAction(form.passwordField, controller, &AuthViewController::authenticate);
            connectAction(form.unlockButton, controller, &AuthViewController::authenticate);
            controller.setMessageLabel(form.messageLabel);
            controller.setVaultNameLabel(form.vaultNameLabel);
            controller.setChooseVaultButton(form.chooseVaultButton);
            controller.setPasswordControls(
                {form.passwordLabel, form.passwordField, form.unlockButton});
            QObject::connect(form.passwordField, &QLineEdit::textEdited, &controller,
                             [&controller] { controller.clearUnlockFailure(); });
            connectAction(form.chooseVaultButton, controller, &AuthViewController::chooseVault);
        })
        // "Show Hint" under the field, and the hint it shows.
        .wire([](AuthViewController& controller, Form& form) {
            controller.setPasswordHintOffer(new PasswordHintOffer(
                form.showHintButton, form.hintLabel, form.passwordField, &controller));
        })
        // The busy part: progress and Cancel (Escape) while the key is derived.
        .wire([](AuthViewController& controller, Form& form) {
            controller.setUnlockBusyPanel(form.unlockBusyPanel);
            controller.setUnlockProgressBar(form.unlockProgressBar);
            controller.setCancelUnlockButton(form.cancelUnlockButton);
            controller.setUnlockButton(form.unlockButton);
            connectAction(form.cancelUnlockButton, controller, &AuthViewController::cancelUnlock);
            // Escape cancels at once (a button's own shortcut clicks it only after its animation).
            // The shortcut lives in the busy part, so it acts only while that part is shown.
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), form.unlockBusyPanel);
            QObject::connect(escape, &QShortcut::activated, &controller,
                             [&controller, escape] { controller.cancelUnlock(escape); });
        })
        // Below the vault's name its path; an eye in the field shows the typed text; a warning
        // while Caps Lock is on; the failure line as an error.
        .wire([](AuthViewController& controller, Form& form) {
            auto* path = new ElidedLabel(form.vaultNameLabel->parentWidget());
            path->setObjectName(QStringLiteral("vaultPathLabel"));
            path->setAccessibleName(AuthViewController::tr("Vault folder"));
            path->setAccessibleDescription(AuthViewController::tr("Where the vault lies"));
            QFont small = path->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            path->setFont(small);
            path->setForegroundRole(QPalette::PlaceholderText);
            path->setTextInteractionFlags(Qt::TextSelectableByMouse);
            path->hide();
            form.panelLayout->insertWidget(form.panelLayout->indexOf(form.vaultNameLabel) + 1,
                                           path);
            controller.setVaultPathLabel(path);
            QFont bold = form.vaultNameLabel->font();
            bold.setBold(true);
            form.vaultNameLabel->setFont(bold);
            controller.setExplanationLabel(form.explanationLabel);

            PasswordRevealToggle::install(form.passwordField);

            auto* capsLock = new QLabel(AuthViewController::tr("Caps Lock is on."),
                                        form.passwordField->parentWidget());
            capsLock->setObjectName(QStringLiteral("capsLockLabel"));
            capsLock->setAccessibleName(AuthViewController::tr("Caps Lock is on"));
            capsLock->setAccessibleDescription(
                AuthViewController::tr("Letters typed into the password come out as capitals"));
            capsLock->hide();
            form.panelLayout->insertWidget(form.panelLayout->indexOf(form.messageLabel), capsLock);
            QObject::connect(CapsLockWatcher::install(form.passwordField),
                             &CapsLockWatcher::warningChanged, capsLock, &QLabel::setVisible);

            ErrorLine::wrap(form.messageLabel);
        })
        .build();
}
