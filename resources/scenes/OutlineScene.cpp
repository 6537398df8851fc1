#include "app/VaultOutlineViewController.h"
#include "toolkit/OutlineView.h"
#include "toolkit/SceneBuilder.h"
#include "ui_OutlineScene.h"

// The items by type; the controller is the outline's data source and delegate.
Scene outlineScene() {
    using Form = Ui::OutlineScene;
    using Controller = VaultOutlineViewController;
    return SceneBuilder<Controller, Form>("Outline")
        .wire([](Controller& controller, Form& form) {
            controller.setOutlineView(form.outlineView);
            form.outlineView->setDataSource(&controller);
            QObject::connect(form.outlineView, &OutlineView::selectionDidChange, &controller,
                             [&controller] { controller.outlineViewSelectionDidChange(); });
        })
        .build();
}
