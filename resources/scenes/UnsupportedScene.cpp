#include "detail/UnsupportedViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Scene.h"
#include "toolkit/SceneBuilder.h"
#include "ui_UnsupportedScene.h"

#include <QFontDatabase>

// The pane of every other item type: the decrypted payload as text.
Scene unsupportedScene() {
    using Form = Ui::UnsupportedScene;
    return SceneBuilder<UnsupportedViewController, Form>("Unsupported")
        .wire([](UnsupportedViewController& controller, Form& form) {
            controller.setFailureLabel(form.failureLabel);
            controller.setRawJSONScrollView(form.rawJSONScrollView);
            // The nesting of the property list reads best in a fixed-width font.
            form.rawJSONScrollView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        })
        .build();
}
