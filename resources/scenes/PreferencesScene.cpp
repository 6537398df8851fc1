#include "app/PreferencesViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/SceneBuilder.h"
#include "ui_PreferencesScene.h"

#include <QDialogButtonBox>

// The preferences, presented over the window by the root scene's segue "preferences" (Ctrl+,).
// Save (the dialog's default button, so Return) stores and applies them; Cancel or Escape
// leaves them as they were.
Scene preferencesScene() {
    using Form = Ui::PreferencesScene;
    using Controller = PreferencesViewController;
    return SceneBuilder<Controller, Form>("Preferences")
        .wire([](Controller& controller, Form& form) {
            controller.setClipboardClearField(form.clipboardClearField);
            controller.setAutoLockField(form.autoLockField);
            controller.setLockOnScreenLockBox(form.lockOnScreenLockBox);
            QDialogButtonBox* buttons = form.buttonBox;
            QObject::connect(buttons, &QDialogButtonBox::accepted, &controller,
                             [&controller, buttons] { controller.save(buttons); });
            QObject::connect(buttons, &QDialogButtonBox::rejected, &controller,
                             [&controller, buttons] { controller.cancel(buttons); });
        })
        .build();
}
