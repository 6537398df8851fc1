#include "app/AuthViewController.h"
#include "toolkit/Actions.h"
#include "toolkit/SceneBuilder.h"
#include "ui_UnlockScene.h"

#include <QKeySequence>
#include <QShortcut>

// The master password field; Return in it and the Unlock button both submit it. Below, the busy
// part shown while the key is derived.
Scene unlockScene() {
    using Form = Ui::UnlockScene;
    return SceneBuilder<AuthViewController, Form>("Unlock")
        .wire([](AuthViewController& controller, Form& form) {
            controller.setPasswordField(form.passwordField);
            connectAction(form.passwordField, controller, &AuthViewController::authenticate);
            connectAction(form.unlockButton, controller, &AuthViewController::authenticate);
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
