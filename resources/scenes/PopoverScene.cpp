#include "detail/PopoverLabelViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Scene.h"
#include "toolkit/SceneBuilder.h"
#include "ui_PopoverScene.h"

// The reveal popover of the login pane: the secret in a read-only fixed-width text view.
Scene popoverScene() {
    using Form = Ui::PopoverScene;
    return SceneBuilder<PopoverLabelViewController, Form>("Popover")
        .wire([](PopoverLabelViewController& controller, Form& form) {
            controller.setLabel(form.label);
        })
        .build();
}
