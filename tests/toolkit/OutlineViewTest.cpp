/*
 * Drives an OutlineView over small in-memory trees and checks its flattened row numbers,
 * selection, columns, decorations and model signals. TreeSource owns the nodes and answers the
 * view's questions, with nullptr standing for the root; the view hands the same node pointers
 * back, so tests compare pointers rather than titles. Expansion state lives in the view, and rows
 * are checked against an independent walk with QTreeView's own indexBelow. A change to the tree is
 * followed by reloadData() before the view is asked again, because answers are kept between
 * reloads.
 */
#include "toolkit/OutlineView.h"

#include "ModelTesterLog.h"
#include "toolkit/OutlineDataSource.h"
#include "toolkit/OutlineModel.h"

#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include <QBrush>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QSignalSpy>

namespace {

// A node points to its children without owning them; the deque in TreeSource owns every node.
struct TreeItem {
    std::string title;
    bool expandable = false;
    std::vector<TreeItem*> children;
};

// A tree of TreeItems; counts the questions it is asked, per item (the root is nullptr).
class TreeSource : public OutlineDataSource {
public:
    // A null parent appends to the top level. The returned pointer is both the handle for adding
    // children later and the item identity that the view passes around.
    TreeItem* add(TreeItem* parent, std::string title, bool expandable) {
        // Appending to a deque leaves references to its existing elements valid. A vector could
        // move the nodes as it grew, and the child lists and the tests' own pointers would dangle.
        TreeItem& item = m_items.emplace_back(TreeItem{std::move(title), expandable, {}});
        (parent != nullptr ? parent->children : m_roots).push_back(&item);
        return &item;
    }

    // Keyed by item, so a test can tell a repeated question about one item from single questions
    // about several.
    std::map<void*, int> childCountQuestions;

    int outlineViewNumberOfChildrenOfItem(OutlineView& /*view*/, void* item) override {
        // operator[] starts an unseen item at 0, so the first question makes it 1.
        ++childCountQuestions[item];
        return static_cast<int>(childrenOf(item).size());
    }
    bool outlineViewIsItemExpandable(OutlineView& /*view*/, void* item) override {
        // The root is answered with false before the cast, since there is no TreeItem behind
        // nullptr.
        return item != nullptr && static_cast<TreeItem*>(item)->expandable;
    }
    void* outlineViewChildOfItem(OutlineView& /*view*/, int index, void* item) override {
        // at() throws for an index outside the child list, and a negative index becomes a huge
        // size_t and throws too, so a wrong question can't pass unnoticed.
        return childrenOf(item).at(static_cast<std::size_t>(index));
    }
    QString outlineViewObjectValueForTableColumnByItem(OutlineView& /*view*/,
                                                       const std::string& tableColumn,
                                                       void* item) override {
        const std::string& title = static_cast<TreeItem*>(item)->title;
        // An empty column name gives the bare title; otherwise the name goes in front, so column
        // "kind" of B reads "kind:B" and shows which column was asked for.
        return QString::fromStdString(tableColumn.empty() ? title : tableColumn + ":" + title);
    }

private:
    const std::vector<TreeItem*>& childrenOf(void* item) const {
        return item == nullptr ? m_roots : static_cast<TreeItem*>(item)->children;
    }

    std::deque<TreeItem> m_items;
    std::vector<TreeItem*> m_roots;
};

// Categories with their items, as the vault outline has them, plus one deeper branch (d2 has a
// child) and a category that is not expandable.
class OutlineViewTest : public ::testing::Test {
protected:
    // The tree is complete before the view gets its source. Fully expanded it has 11 rows: a, a1,
    // a2, b, b1, c, d, d1, d2, d2x, d3.
    OutlineViewTest() {
        a = source.add(nullptr, "A", true);
        a1 = source.add(a, "a1", false);
        a2 = source.add(a, "a2", false);
        b = source.add(nullptr, "B", true);
        b1 = source.add(b, "b1", false);
        c = source.add(nullptr, "C", false);
        d = source.add(nullptr, "D", true);
        d1 = source.add(d, "d1", false);
        d2 = source.add(d, "d2", true);
        d2x = source.add(d2, "d2x", false);
        d3 = source.add(d, "d3", false);
        view.setDataSource(&source);
    }

    QModelIndex indexOf(TreeItem* item) const { return view.outlineModel()->indexForItem(item); }

    // The rows as QTreeView itself lays them out, top to bottom.
    std::vector<void*> rowsShownByTreeView() {
        std::vector<void*> items;
        // indexBelow() steps into expanded branches only and returns an invalid index after the
        // last row, which ends the walk. An empty model gives an empty list.
        for (QModelIndex index = view.model()->index(0, 0); index.isValid();
             index = view.indexBelow(index)) {
            items.push_back(view.outlineModel()->itemForIndex(index));
        }
        return items;
    }

    // Declared before the view, so it is destroyed after it and the view's pointer to it stays
    // valid for the view's whole life.
    TreeSource source;
    OutlineView view;
    TreeItem *a, *a1, *a2, *b, *b1, *c, *d, *d1, *d2, *d2x, *d3;
};

// Each state is checked in both directions, row to item and item to row, and by selecting each row
// and reading the selection back.
TEST_F(OutlineViewTest, FlattenedRowsFollowTheExpansion) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<TreeItem*> rows;
    };
    // The cases build on each other: each change starts from the expansion the case before left,
    // so they can't be reordered or run singly.
    const std::vector<Case> cases = {
        {"collapsed", [] {}, {a, b, c, d}},
        {"all expanded",
         [&] { view.expandItem(nullptr, true); },
         {a, a1, a2, b, b1, c, d, d1, d2, d2x, d3}},
        {"B collapsed", [&] { view.collapse(indexOf(b)); }, {a, a1, a2, b, c, d, d1, d2, d2x, d3}},
        {"d2 collapsed", [&] { view.collapse(indexOf(d2)); }, {a, a1, a2, b, c, d, d1, d2, d3}},
        {"D collapsed, d2 expanded inside it",
         [&] {
             // d2 is expanded while D is still open, then hidden with it. The next case expands D
             // without its descendants and still expects d2x, which shows that a collapsed parent
             // keeps the expansion of its children.
             view.expand(indexOf(d2));
             view.collapse(indexOf(d));
         },
         {a, a1, a2, b, c, d}},
        {"D expanded alone", [&] { view.expandItem(d); }, {a, a1, a2, b, c, d, d1, d2, d2x, d3}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testCase.change();
        // Copied into void pointers, the type in which the view returns items.
        const std::vector<void*> expected(testCase.rows.begin(), testCase.rows.end());
        // A fatal check, since the loop below takes its row numbers from this list.
        ASSERT_EQ(rowsShownByTreeView(), expected);
        for (int row = 0; row < static_cast<int>(expected.size()); ++row) {
            EXPECT_EQ(view.itemAtRow(row), expected[static_cast<std::size_t>(row)]) << row;
            EXPECT_EQ(view.rowForItem(expected[static_cast<std::size_t>(row)]), row);
            view.selectRow(row);
            EXPECT_EQ(view.selectedRow(), row);
        }
        // One past the last row and -1 both give no item instead of failing.
        EXPECT_EQ(view.itemAtRow(static_cast<int>(expected.size())), nullptr);
        EXPECT_EQ(view.itemAtRow(-1), nullptr);
    }
    // B stayed collapsed since its case: its item has no row.
    EXPECT_EQ(view.rowForItem(b1), -1);
}

// Traces the running signal count: selecting row 4 makes it 1, clearing 2, selecting row 0 3, and
// the reload that drops this selection 4. A reload with nothing selected adds none.
TEST_F(OutlineViewTest, SelectionChangesAreReported) {
    view.expandItem(nullptr, true);
    QSignalSpy changes(&view, &OutlineView::selectionDidChange);
    EXPECT_EQ(view.selectedRow(), -1);

    // Row 4 is b1: a, a1, a2 and b take rows 0 to 3.
    view.selectRow(4);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(view.itemAtRow(view.selectedRow()), b1);

    view.selectRow(-1);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(view.selectedRow(), -1);

    view.selectRow(0);
    view.reloadData();
    EXPECT_EQ(changes.count(), 4) << "reloading cleared the selection";
    EXPECT_EQ(view.selectedRow(), -1);
    view.reloadData();
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(OutlineViewTest, AsksEachQuestionOnceBetweenReloads) {
    view.expandItem(nullptr, true);
    // Rows 0 to 10 exist, so the twelfth round also asks for a row past the end, which must not
    // cause new questions either.
    for (int row = 0; row < 12; ++row) {
        view.itemAtRow(row);
        view.selectRow(row);
        view.selectedRow();
    }
    rowsShownByTreeView();
    // The root and the four expandable items, once each. C and the leaves are missing from the
    // map, as even a single question would have created an entry.
    const std::map<void*, int> once = {{nullptr, 1}, {a, 1}, {b, 1}, {d, 1}, {d2, 1}};
    EXPECT_EQ(source.childCountQuestions, once) << "never for items that are not expandable";

    // The new item becomes visible through the reload, which also forgets the expansion: the rows
    // are now a, b, c, d and E, so row 2 is c and row 5 is past the end.
    source.add(nullptr, "E", false);
    view.reloadData();
    EXPECT_EQ(view.itemAtRow(2), c) << "collapsed again";
    EXPECT_EQ(view.itemAtRow(5), nullptr);
    EXPECT_EQ(view.model()->rowCount(), 5);
    // One question before the reload and one after it.
    EXPECT_EQ(source.childCountQuestions[nullptr], 2);
}

TEST_F(OutlineViewTest, ShowsTheObjectValueOfEachColumn) {
    view.expandItem(nullptr, true);
    // No column identifiers are set yet, and the cell shows the bare title, the source's answer
    // for an empty column name.
    const QModelIndex first = view.model()->index(0, 0, indexOf(a));
    EXPECT_EQ(first.data().toString(), QStringLiteral("a1"));

    view.setColumnIdentifiers({"title", "kind"});
    view.reloadData();
    ASSERT_EQ(view.model()->columnCount(), 2);
    // Row 1 without a parent is B, the second top-level item, whatever is expanded above it.
    EXPECT_EQ(view.model()->index(1, 1).data().toString(), QStringLiteral("kind:B"));
    EXPECT_EQ(view.model()->index(1, 0).data().toString(), QStringLiteral("title:B"));
}

// A source that gives category rows (the expandable ones) an icon and a tool tip, and dims the
// items whose title starts with "x".
class DecoratingSource : public TreeSource {
public:
    QIcon outlineViewIconForItem(OutlineView& /*view*/, void* item) override {
        if (!static_cast<TreeItem*>(item)->expandable) {
            return {};
        }
        // The pixmap needs a real size: an icon made from a null pixmap would itself be null and
        // look like no icon.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
    QString outlineViewToolTipForItem(OutlineView& /*view*/, void* item) override {
        const auto* tree = static_cast<TreeItem*>(item);
        // The null string stands for no tool tip; the model is expected to turn it into an invalid
        // value.
        return tree->expandable ? QString::fromStdString("About " + tree->title) : QString();
    }
    bool outlineViewIsItemDimmed(OutlineView& /*view*/, void* item) override {
        return static_cast<TreeItem*>(item)->title.starts_with('x');
    }
};

// TreeSource overrides none of the decorating questions, so the defaults of OutlineDataSource
// answer here, for an expandable item and for a leaf.
TEST_F(OutlineViewTest, ADefaultSourceGivesNoIconToolTipOrDimming) {
    view.expandItem(nullptr, true);
    for (TreeItem* item : {a, a1}) {
        const QModelIndex index = indexOf(item);
        ASSERT_TRUE(index.isValid());
        for (int role : {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole,
                         Qt::ForegroundRole}) {
            // An invalid QVariant, not an empty icon or string, is what leaves a view to its own
            // default for that role.
            EXPECT_FALSE(index.data(role).isValid()) << item->title << " " << role;
        }
    }
}

// Checks one item of each kind: a category with icon and tool tip, a dimmed leaf, and a plain leaf
// that must get neither colour nor tool tip.
TEST(OutlineViewDecorationTest, ShowsTheSourcesIconsToolTipsAndDimming) {
    DecoratingSource source;
    TreeItem* category = source.add(nullptr, "Cards", true);
    TreeItem* dimmed = source.add(category, "x-old", false);
    TreeItem* plain = source.add(category, "new", false);
    OutlineView view;
    view.setColumnIdentifiers({"title", "kind"});
    view.setDataSource(&source);
    view.expandItem(nullptr, true);
    const QModelIndex row = view.outlineModel()->indexForItem(category);
    ASSERT_TRUE(row.isValid());
    EXPECT_FALSE(row.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(row.siblingAtColumn(1).data(Qt::DecorationRole).isValid())
        << "the icon goes before the first column only";
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), QStringLiteral("About Cards"));
    EXPECT_EQ(row.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("About Cards"));
    EXPECT_FALSE(row.data(Qt::ForegroundRole).isValid());

    const QModelIndex dimmedRow = view.outlineModel()->indexForItem(dimmed);
    // The dimmed colour is compared with the view's own palette, so the check holds under any
    // theme.
    EXPECT_EQ(dimmedRow.data(Qt::ForegroundRole).value<QBrush>().color(),
              view.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(dimmedRow.siblingAtColumn(1).data(Qt::ForegroundRole).value<QBrush>().color(),
              view.palette().color(QPalette::Disabled, QPalette::Text))
        << "every column of the row";
    EXPECT_FALSE(view.outlineModel()->indexForItem(plain).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(view.outlineModel()->indexForItem(plain).data(Qt::ToolTipRole).isValid());
}

TEST_F(OutlineViewTest, PassesTheModelTester) {
    // Attached before the changes below, so that the tester sees the signals of the reloads and of
    // the removal of the source.
    ModelTesterLog tester(view.model());
    view.expandItem(nullptr, true);
    rowsShownByTreeView();
    source.add(b, "b2", false);
    // E is expandable but has no children, so expanding everything also covers an empty branch.
    source.add(nullptr, "E", true);
    view.reloadData();
    view.expandItem(nullptr, true);
    rowsShownByTreeView();
    // Without a source the model must be empty, and the change must reach the tester as properly
    // as a reload does.
    view.setDataSource(nullptr);
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_TRUE(tester.problems().isEmpty()) << tester.problems().join(u'\n').toStdString();
}

// The outline of a large vault: every row can be reached and numbered after expanding it all.
TEST(OutlineViewLargeTest, NumbersOneHundredThousandRows) {
    TreeSource source;
    std::vector<TreeItem*> items;
    for (int category = 0; category < 10; ++category) {
        TreeItem* parent = source.add(nullptr, "category", true);
        for (int child = 0; child < 10'000; ++child) {
            items.push_back(source.add(parent, "item", false));
        }
    }
    OutlineView view;
    view.setDataSource(&source);
    view.expandItem(nullptr, true);

    // Each category takes 10,001 rows, itself and its 10,000 children, so ten take 100,010 rows
    // and the last has number 100,009.
    EXPECT_EQ(view.itemAtRow(100'009), items.back());
    EXPECT_EQ(view.itemAtRow(100'010), nullptr);
    // The second category sits at row 10,001, so its first child, items[10'000], is at row 10,002.
    EXPECT_EQ(view.itemAtRow(10'002), items[10'000]);
    view.selectRow(55'555);
    EXPECT_EQ(view.selectedRow(), 55'555);
    // Child i is at row i + i / 10,000 + 1, counting the categories above it: 50,000 + 5 + 1 =
    // 50,006.
    EXPECT_EQ(view.rowForItem(items[50'000]), 50'006);
}

} // namespace
