#include "app/AuthViewController.h"
#include "toolkit/Actions.h"
#include "toolkit/SceneBuilder.h"
#include "ui_UnlockScene.h"

// The master password field; Return in it and the Unlock button both submit it.
Scene unlockScene() {
    using Form = Ui::UnlockScene;
    return SceneBuilder<AuthViewController, Form>("Unlock")
        .wire([](AuthViewController& controller, Form& form) {
            controller.setPasswordField(form.passwordField);
            connectAction(form.passwordField, controller, &AuthViewController::authenticate);
            connectAction(form.unlockButton, controller, &AuthViewController::authenticate);
        })
        .build();
}
