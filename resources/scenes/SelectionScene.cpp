#include "discovery/VaultSelectionViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Actions.h"
#include "toolkit/SceneBuilder.h"
#include "toolkit/TableView.h"
#include "ui_SelectionScene.h"

#include <QHeaderView>

// The vaults found, one column "keychainTableColumn" (image, name and path), the line that says
// where the search looked when it found nothing, "Open Other Vault…" (Ctrl+O), and the select
// button, which is the dialog's default button so Return confirms.
Scene selectionScene() {
    using Form = Ui::SelectionScene;
    using Controller = VaultSelectionViewController;
    return SceneBuilder<Controller, Form>("Selection")
        .wire([](Controller& controller, Form& form) {
            controller.setSelectButton(form.selectButton);
            controller.setTableView(form.tableView);
            controller.setEmptyLabel(form.emptyLabel);
            form.tableView->horizontalHeader()->hide();
            form.tableView->setColumnIdentifiers({Controller::keychainTableColumn});
            form.tableView->setDataSource(&controller);
            QObject::connect(form.tableView, &TableView::selectionDidChange, &controller,
                             [&controller] { controller.tableViewSelectionDidChange(); });
            connectAction(form.selectButton, controller, &Controller::select);
            connectAction(form.openOtherButton, controller, &Controller::openOtherVault);
            // Return on the current row selects it before the dialog's default button sees the
            // key; a double click selects and confirms.
            TableView* table = form.tableView;
            QObject::connect(table, &QAbstractItemView::activated, table,
                             [table](const QModelIndex& index) { table->selectRow(index.row()); });
            QPushButton* button = form.selectButton;
            QObject::connect(table, &QAbstractItemView::doubleClicked, button,
                             [button] { button->click(); });
        })
        .build();
}
