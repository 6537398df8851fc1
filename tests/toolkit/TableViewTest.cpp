/*
 * Checks that a TableView shows what its data source fills in, takes row heights from it, and
 * reports selection changes. PathSource is asked for a cell through a TableCellView that it fills
 * in place, and counts these questions so that caching can be checked. The rows are a plain vector
 * that tests change directly; the view learns of a change through reloadData(), which also drops
 * the selection.
 */
#include "toolkit/TableView.h"

#include "ModelTesterLog.h"
#include "toolkit/TableCellView.h"
#include "toolkit/TableDataSource.h"
#include "toolkit/TableModel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QIcon>
#include <QSignalSpy>

namespace {

// Fills the "keychainTableColumn" cells with an image and the row's path, as the vault
// selection does, and leaves the cells of any other column as the view made them.
class PathSource : public TableDataSource {
public:
    std::vector<std::string> paths;
    QImage image;
    int cellQuestions = 0;

    int numberOfRowsInTableView(TableView& /*view*/) override {
        return static_cast<int>(paths.size());
    }
    void tableViewViewForTableColumnRow(TableView& /*view*/, const std::string& tableColumn,
                                        int row, TableCellView& cellView) override {
        // Counted before the column is looked at, so cells left untouched count as well.
        ++cellQuestions;
        if (tableColumn == "keychainTableColumn") {
            cellView.setImage(image);
            // at() throws if the view asks for a row that doesn't exist.
            cellView.setText(QString::fromStdString(paths.at(static_cast<std::size_t>(row))));
        }
    }
    double tableViewHeightOfRow(TableView& /*view*/, int /*row*/) override { return 60.0; }
};

class TableViewTest : public ::testing::Test {
protected:
    // Paths, image and columns are set before the source is connected, so the view finds complete
    // answers from its first question on.
    TableViewTest() {
        source.paths = {"/home/a/Dropbox/Apps/1Password/1Password.agilekeychain", "/second"};
        source.image = QImage(16, 16, QImage::Format_ARGB32);
        source.image.fill(Qt::blue);
        view.setColumnIdentifiers({"keychainTableColumn", "other"});
        view.setDataSource(&source);
    }

    // Must outlive the view that points to it, hence the order of these members.
    PathSource source;
    TableView view;
};

TEST_F(TableViewTest, ShowsTheCellsTheDataSourceFills) {
    ASSERT_EQ(view.model()->rowCount(), 2);
    ASSERT_EQ(view.model()->columnCount(), 2);
    const QModelIndex first = view.model()->index(0, 0);
    EXPECT_EQ(first.data().toString(),
              QStringLiteral("/home/a/Dropbox/Apps/1Password/1Password.agilekeychain"));
    // The image set on the cell comes out of the model as an icon; the cell itself still returns
    // the original image.
    EXPECT_FALSE(first.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(view.cellAt(1, "keychainTableColumn")->text(), QStringLiteral("/second"));
    EXPECT_EQ(view.cellAt(1, "keychainTableColumn")->image(), source.image);

    const QModelIndex other = view.model()->index(0, 1);
    // The source leaves this column alone, so its cell has empty text and no decoration at all.
    EXPECT_TRUE(other.data().toString().isEmpty());
    EXPECT_FALSE(other.data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(view.cellAt(0, "other")->image().isNull());
    // An unknown column and a row past the end both give nullptr, and neither leads to a question
    // to the source.
    EXPECT_EQ(view.cellAt(0, "missing column"), nullptr);
    EXPECT_EQ(view.cellAt(2, "other"), nullptr);

    // Each cell is asked for when first needed, once until the next reload; the cell of row 1
    // in "other" was never needed.
    EXPECT_EQ(source.cellQuestions, 3);
    // Asking again, through the model or through cellAt(), is answered from the kept cells.
    view.model()->index(0, 0).data();
    view.cellAt(0, "other");
    EXPECT_EQ(source.cellQuestions, 3);
}

TEST_F(TableViewTest, RowsTakeTheHeightTheDataSourceGives) {
    EXPECT_EQ(view.rowHeight(0), 60);
    EXPECT_EQ(view.rowHeight(1), 60);
    // Height must also hold for a row that appears with a reload, not just for those present when
    // the source was set.
    source.paths.push_back("/third");
    view.reloadData();
    EXPECT_EQ(view.rowHeight(2), 60);
}

// The signal count goes to 1 on selecting, 2 on clearing, 3 on selecting row 0, and 4 when the
// reload drops that selection.
TEST_F(TableViewTest, ReportsTheSelectedRow) {
    QSignalSpy changes(&view, &TableView::selectionDidChange);
    EXPECT_EQ(view.selectedRow(), -1);
    view.selectRow(1);
    EXPECT_EQ(view.selectedRow(), 1);
    EXPECT_EQ(changes.count(), 1);
    view.clearSelection();
    EXPECT_EQ(view.selectedRow(), -1);
    EXPECT_EQ(changes.count(), 2);

    view.selectRow(0);
    source.paths.push_back("/third");
    view.reloadData();
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(view.selectedRow(), -1);
    EXPECT_EQ(view.model()->rowCount(), 3);
    // The new row's cell is filled from the changed vector, so the reload did not keep old
    // answers.
    EXPECT_EQ(view.cellAt(2, "keychainTableColumn")->text(), QStringLiteral("/third"));
}

TEST_F(TableViewTest, PassesTheModelTester) {
    // The tester watches the model grow to three rows, shrink to none and then lose its source.
    ModelTesterLog tester(view.model());
    source.paths.push_back("/third");
    view.reloadData();
    source.paths.clear();
    view.reloadData();
    view.setDataSource(nullptr);
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_TRUE(tester.problems().isEmpty()) << tester.problems().join(u'\n').toStdString();
}

} // namespace
