/*
 * Builds a scene from a Designer form, has a Storyboard make its controller, and then selects rows
 * and clicks the button as a user would. The controller records the row at each selection change
 * and the sender at each action. The test compares those records with what it did, so a connection
 * that is absent or made twice shows up as a wrong list.
 */
#include "toolkit/Actions.h"
#include "toolkit/SceneBuilder.h"
#include "toolkit/Storyboard.h"
#include "toolkit/TableCellView.h"
#include "toolkit/TableDataSource.h"
#include "toolkit/TableView.h"
#include "toolkit/ViewController.h"
#include "ui_PickerScene.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QPushButton>

namespace {

// A scene from a Designer form with a promoted TableView, wired the way the application's
// scenes are: outlets, the table's data source, its selection callback and a button's action.
class PickerController : public ViewController, public TableDataSource {
public:
    // A QPointer turns null when its widget is destroyed, so the controller is not left with a
    // dangling outlet.
    QPointer<TableView> tableView;
    QPointer<QPushButton> selectButton;
    std::vector<std::string> choices{"first", "second"};
    std::vector<int> selections;
    std::vector<QObject*> selectSenders;

    void setTableView(TableView* view) { tableView = view; }
    void setSelectButton(QPushButton* button) { selectButton = button; }

    void select(QObject* sender) { selectSenders.push_back(sender); }
    // Asks the table for its row at the moment of the signal, so the table must have updated its
    // selection before emitting it.
    void tableViewSelectionDidChange() { selections.push_back(tableView->selectedRow()); }

    int numberOfRowsInTableView(TableView& /*view*/) override {
        return static_cast<int>(choices.size());
    }
    void tableViewViewForTableColumnRow(TableView& /*view*/, const std::string& /*column*/, int row,
                                        TableCellView& cellView) override {
        // at() throws for a row outside choices, such as row 2 of the two here.
        cellView.setText(QString::fromStdString(choices.at(static_cast<std::size_t>(row))));
    }
};

Scene pickerScene() {
    using Form = Ui::PickerScene;
    return SceneBuilder<PickerController, Form>("Picker")
        .wire([](PickerController& controller, Form& form) {
            controller.setTableView(form.tableView);
            controller.setSelectButton(form.selectButton);
            form.tableView->setColumnIdentifiers({"choiceColumn"});
            // The table gets its row count and cell texts from the controller through the
            // TableDataSource interface.
            form.tableView->setDataSource(&controller);
            // The controller is the receiver, so Qt drops the connection when either side is
            // destroyed.
            QObject::connect(form.tableView, &TableView::selectionDidChange, &controller,
                             &PickerController::tableViewSelectionDidChange);
            connectAction(form.selectButton, controller, &PickerController::select);
        })
        .build();
}

TEST(FormSceneTest, WiresADesignerForm) {
    const Storyboard storyboard("Picker", {pickerScene()});
    std::unique_ptr<ViewController> made = storyboard.instantiateController("Picker");
    // The storyboard returns the base type; the cast succeeds only if it made the class given to
    // SceneBuilder. Ownership stays with made.
    auto* controller = dynamic_cast<PickerController*>(made.get());
    ASSERT_NE(controller, nullptr);

    QWidget* view = controller->view();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Picker"));
    ASSERT_TRUE(controller->tableView);
    ASSERT_TRUE(controller->selectButton);
    // Row 1 has to show choices[1], which proves the data source is connected.
    EXPECT_EQ(controller->tableView->model()->index(1, 0).data().toString(),
              QStringLiteral("second"));

    controller->tableView->selectRow(1);
    controller->tableView->clearSelection();
    // selectRow(1) adds 1 and clearSelection() adds -1, the value for no selected row.
    EXPECT_EQ(controller->selections, (std::vector<int>{1, -1}));

    controller->selectButton->click();
    // Exactly one entry, the button itself: the action ran once and was told its sender.
    EXPECT_EQ(controller->selectSenders, std::vector<QObject*>{controller->selectButton.data()});
}

} // namespace
