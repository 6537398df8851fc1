#include "app/AuthViewController.h"
#include "app/PasswordHintOffer.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Actions.h"
#include "toolkit/SceneBuilder.h"
#include "ui_UnlockScene.h"

#include <QKeySequence>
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
        .build();
}
