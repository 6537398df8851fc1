#include "detail/AttachmentsSection.h"
#include "detail/VaultItemDetailViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Actions.h"
#include "toolkit/Scene.h"
#include "toolkit/SceneBuilder.h"
#include "ui_DetailScene.h"

#include <QAction>

// The detail side of the browser: the item's title and the "Show as Text" switch (also Ctrl+T)
// over three pane containers, one per kind of pane, and the item's attachments under them. The
// segue identifiers name the item type (or the shared key) each pane is registered for.
Scene detailScene() {
    using Form = Ui::DetailScene;
    using Controller = VaultItemDetailViewController;
    return SceneBuilder<Controller, Form>("Detail")
        .wire([](Controller& controller, Form& form) {
            controller.setTitleField(form.titleField);
            controller.setTrashLabel(form.trashLabel);
            controller.setPlaceholderLabel(form.placeholderLabel);
            controller.setWebforms_WebFormsContainerView(form.webforms_WebFormsContainerView);
            controller.setUnsupportedContainerView(form.unsupportedContainerView);
            controller.setFieldsContainerView(form.fieldsContainerView);
            controller.setShowAsTextButton(form.showAsTextButton);
            connectAction(form.showAsTextButton, controller, &Controller::showAsTextAction);
            QAction* shortcut = form.showAsTextShortcut;
            controller.setShowAsTextShortcut(shortcut);
            QObject::connect(shortcut, &QAction::triggered, &controller,
                             [&controller, shortcut] { controller.showAsTextAction(shortcut); });
        })
        // Under the panes: the item's attachments and "Save Attachment…".
        .wire([](Controller& controller, Form& form) {
            controller.setAttachmentsSection(new AttachmentsSection(
                form.attachmentsBox, form.attachmentsList, form.saveAttachmentButton, &controller));
        })
        .embed("itemEmbed-webforms.WebForm", "WebForm", &Form::webforms_WebFormsContainerView)
        .embed("itemEmbed-unsupported", "Unsupported", &Form::unsupportedContainerView)
        .embed("itemEmbed-fields", "Fields", &Form::fieldsContainerView)
        .build();
}
