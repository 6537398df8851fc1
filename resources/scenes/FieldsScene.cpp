#include "detail/ItemFieldsViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Scene.h"
#include "toolkit/SceneBuilder.h"
#include "ui_FieldsScene.h"

#include <QFontDatabase>

// The pane of the item types without one of their own: sections of fields with copy and reveal,
// the notes; the payload's text when it has nothing structured. A concealed field is revealed in
// the popover below the hidden anchor, which the pane moves onto the pressed Reveal button.
Scene fieldsScene() {
    using Form = Ui::FieldsScene;
    return SceneBuilder<ItemFieldsViewController, Form>("Fields")
        .wire([](ItemFieldsViewController& controller, Form& form) {
            controller.setFailureLabel(form.failureLabel);
            controller.setFieldsScrollView(form.fieldsScrollView);
            controller.setTextView(form.textView);
            controller.setFieldRevealAnchor(form.fieldRevealAnchor);
            form.textView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            form.textView->hide();
            form.fieldRevealAnchor->hide();
        })
        .popover(ItemFieldsViewController::revealSegue, "Popover", &Form::fieldRevealAnchor)
        .build();
}
