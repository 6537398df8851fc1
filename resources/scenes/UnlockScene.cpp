#include "app/AuthViewController.h"
#include "toolkit/Actions.h"
#include "toolkit/SceneBuilder.h"
#include "ui_UnlockScene.h"

// The master password field; Return in it and the Unlock button both submit it. Under it the line
// that says why the vault did not unlock (cleared as soon as the user types) and, when no vault
// was chosen, "Choose a Vault…" in place of the password controls.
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
        .build();
}
