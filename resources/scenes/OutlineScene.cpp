/*
 * Builds the "Outline" scene around a controller that both feeds the outline and reacts to it. The
 * first calls hand the form's widgets to the controller; the connections then carry signals back.
 * A changed search text becomes the filter, a new selection or a press of the down key in the
 * field is passed on, and the find action returns the focus to the field.
 */
#include "app/VaultOutlineViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/OutlineView.h"
#include "toolkit/SceneBuilder.h"
#include "toolkit/SearchField.h"
#include "ui_OutlineScene.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

// The search field over the items by type; the controller is the outline's data source and
// delegate. Ctrl+F anywhere in the window focuses the search.
Scene outlineScene() {
    using Form = Ui::OutlineScene;
    using Controller = VaultOutlineViewController;
    return SceneBuilder<Controller, Form>("Outline")
        .wire([](Controller& controller, Form& form) {
            controller.setOutlineView(form.outlineView);
            controller.setSearchField(form.searchField);
            controller.setNoMatchLabel(form.noMatchLabel);
            form.outlineView->setDataSource(&controller);
            QObject::connect(form.outlineView, &OutlineView::selectionDidChange, &controller,
                             [&controller] { controller.outlineViewSelectionDidChange(); });
            // textChanged also fires when code sets or clears the field, which textEdited would
            // not, so the filter follows the field either way.
            QObject::connect(
                form.searchField, &QLineEdit::textChanged, &controller,
                [&controller](const QString& text) { controller.setFilterText(text); });
            QObject::connect(form.searchField, &SearchField::downPressed, &controller,
                             [&controller] { controller.moveIntoResults(); });
            auto* find =
                new QAction(QCoreApplication::translate("OutlineScene", "&Find"), form.searchField);
            find->setObjectName(QStringLiteral("findAction"));
            find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
            find->setShortcutContext(Qt::WindowShortcut);
            // Being the action's parent only settles ownership; the shortcut works once the action
            // is added to a widget.
            form.searchField->addAction(find);
            QObject::connect(find, &QAction::triggered, &controller,
                             [&controller] { controller.focusSearchField(); });
            controller.setFindAction(find);
        })
        .build();
}
