#include "detail/VaultItemDetailViewController.h"
#include "toolkit/Scene.h"
#include "toolkit/SceneBuilder.h"
#include "ui_DetailScene.h"

// The detail side of the browser: the item's title over two pane containers, one per kind of
// pane. The segue identifiers name the item type each pane is registered for.
Scene detailScene() {
    using Form = Ui::DetailScene;
    return SceneBuilder<VaultItemDetailViewController, Form>("Detail")
        .wire([](VaultItemDetailViewController& controller, Form& form) {
            controller.setTitleField(form.titleField);
            controller.setPlaceholderLabel(form.placeholderLabel);
            controller.setWebforms_WebFormsContainerView(form.webforms_WebFormsContainerView);
            controller.setUnsupportedContainerView(form.unsupportedContainerView);
        })
        .embed("itemEmbed-webforms.WebForm", "WebForm", &Form::webforms_WebFormsContainerView)
        .embed("itemEmbed-unsupported", "Unsupported", &Form::unsupportedContainerView)
        .build();
}
