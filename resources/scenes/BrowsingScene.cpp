#include "app/VaultViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Actions.h"
#include "toolkit/SceneBuilder.h"
#include "ui_BrowsingScene.h"

#include <QList>

// The Lock button above; the item outline on the left, the item detail on the right, in a
// splitter that gives the detail the extra width.
Scene browsingScene() {
    using Form = Ui::BrowsingScene;
    return SceneBuilder<VaultViewController, Form>("Browsing")
        .wire([](VaultViewController& controller, Form& form) {
            connectAction(form.lockButton, controller, &VaultViewController::lockAction);
            form.splitter->setStretchFactor(0, 0);
            form.splitter->setStretchFactor(1, 1);
            form.splitter->setSizes(QList<int>{300, 660});
        })
        .embed("outlineEmbed", "Outline", &Form::outlineContainerView)
        .embed("detailEmbed", "Detail", &Form::detailContainerView)
        .build();
}
