// The item outline through the real outline scene: grouping, order, expansion, what its rows
// show, and which selections reach the browser.
#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/RecordingBrowser.h"
#include "toolkit/OutlineModel.h"
#include "toolkit/OutlineView.h"
#include "toolkit/Storyboard.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

namespace {

using apptest::RecordingBrowser;

// Collects the complaints of QAbstractItemModelTester (warnings of qt.modeltest).
QStringList& modelProblems() {
    // A Qt message handler is a plain function pointer and cannot carry the fixture with it, so
    // the list is shared through this function. It lives as long as the program and keeps its
    // contents from one test to the next.
    static QStringList problems;
    return problems;
}

// While this is installed, messages of other categories are dropped, not passed on to the previous
// handler. The category may be null and is tested before strcmp reads it.
void collectModelProblems(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (context.category != nullptr && std::strcmp(context.category, "qt.modeltest") == 0 &&
        type != QtDebugMsg && type != QtInfoMsg) {
        modelProblems().append(message);
    }
}

// Runs each test with a model tester attached to the outline's model, so every test here also
// checks that the model keeps Qt's rules while items are added. Complaints travel through the
// message handler into modelProblems(), and TearDown fails the test if there are any.
class Outline : public testing::Test {
protected:
    void SetUp() override {
        // The list outlives a test, so complaints left by an earlier one would otherwise be
        // counted against this one.
        modelProblems().clear();
        m_previousHandler = qInstallMessageHandler(collectModelProblems);
        auto made = mainStoryboard().instantiateController("Outline");
        m_controller.reset(dynamic_cast<VaultOutlineViewController*>(made.release()));
        ASSERT_NE(m_controller, nullptr);
        // Called for its effect and not for its result: the outline view is expected to exist from
        // here on.
        m_controller->view();
        ASSERT_NE(m_controller->outlineView(), nullptr);
        // Attached while the outline is still empty, so that it follows the rows from the first
        // insertion. In Warning mode it logs a broken rule instead of ending the program, which is
        // what lets the handler collect it.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_controller->outlineView()->model(),
            QAbstractItemModelTester::FailureReportingMode::Warning);
        m_controller->setVaultViewController(&m_browser);
    }
    void TearDown() override {
        // The tester goes first, while the model it watches is still alive and the handler can
        // still catch its messages. Only then is the earlier handler put back, so that a failure
        // reported below is printed under normal logging.
        m_tester.reset();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_EQ(modelProblems(), QStringList{});
    }

    // Makes an item without a location. Identifiers count up through m_items, so they stay unique
    // even when a test empties the outline and fills it again.
    std::shared_ptr<VaultItem> item(const std::string& type, const std::string& title) {
        auto made = VaultItem::initWithVault(
            m_vault, {"ID" + std::to_string(m_items.size()), type, title, ""});
        m_items.push_back(*made);
        return *made;
    }

    OutlineView& view() const { return *m_controller->outlineView(); }

    // Each category holds exactly the members of `added` of its type, in the order of a stable
    // sort by title, and no member is anywhere else.
    void expectEachCategoryAStableSortOf(const std::vector<std::shared_ptr<ListedItem>>& added) {
        // Comparing category by category would miss an item whose type got no category at all. The
        // sum of the sizes catches that: it must equal the number of items added.
        std::size_t members = 0;
        for (const auto& [type, category] : m_controller->items()) {
            std::vector<std::shared_ptr<ListedItem>> expected;
            // Copying keeps the order in which the items were added, so the stable sort after it
            // leaves equal titles in that order.
            std::ranges::copy_if(added, std::back_inserter(expected),
                                 [&type](const auto& each) { return each->type() == type; });
            // The empty braces choose the default less-than, and the lambda is the projection:
            // titles are compared, not the pointers.
            std::ranges::stable_sort(expected, {}, [](const auto& each) { return each->title(); });
            // Not EXPECT_EQ: a failure would print tens of thousands of pointers.
            EXPECT_TRUE(category.items() == expected) << type;
            members += category.items().size();
        }
        EXPECT_EQ(members, added.size());
    }

    // The rows the outline shows, top to bottom: category rows as "type", item rows as
    // "  title".
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        const QAbstractItemModel& model = *view().model();
        // Only rows that are shown are visited: the children of a collapsed category would be
        // absent from the result, which is how comparisons with rows() also check expansion.
        for (int row = 0; void* outlineItem = view().itemAtRow(row); ++row) {
            const QModelIndex index = view().outlineModel()->indexForItem(outlineItem);
            const std::string text = model.data(index).toString().toStdString();
            shown.push_back(
                m_controller->categoryForOutlineItem(outlineItem) != nullptr ? text : "  " + text);
        }
        return shown;
    }

    std::shared_ptr<Vault> m_vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    std::vector<std::shared_ptr<ListedItem>> m_items;
    RecordingBrowser m_browser;
    std::unique_ptr<VaultOutlineViewController> m_controller;
    // Declared after the controller so that it is destroyed before the model it watches, even if
    // TearDown did not reset it.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(Outline, EmptyListShowsNothing) {
    m_controller->addItems({});
    EXPECT_TRUE(m_controller->items().empty());
    EXPECT_EQ(view().model()->rowCount(), 0);
    // A row past the end gives null, the condition on which the loops over rows stop.
    EXPECT_EQ(view().itemAtRow(0), nullptr);
}

// Bytewise order puts "Zeta" (0x5a) before "ab" (0x61), a prefix before the longer title, so "ab"
// before "abc", and anything beyond ASCII last. É is c3 89 and Ø is c3 98 in UTF-8, so "Émile"
// comes before "Øresund".
TEST_F(Outline, GroupsByTypeSortsByTitleBytewiseAndExpandsEverything) {
    m_controller->addItems({item("webforms.WebForm", "beta"), item("passwords.Password", "NAS"),
                            item("webforms.WebForm", "alpha"), item("webforms.WebForm", "Alpha"),
                            item("webforms.WebForm", "Zeta"), item("webforms.WebForm", "abc"),
                            item("webforms.WebForm", "ab"), item("webforms.WebForm", "Øresund"),
                            item("webforms.WebForm", "Émile")});
    // Categories keep the map's order; the raw type text names them.
    EXPECT_EQ(rows(), (std::vector<std::string>{"passwords.Password", "  NAS", "webforms.WebForm",
                                                "  Alpha", "  Zeta", "  ab", "  abc", "  alpha",
                                                "  beta", "  \xc3\x89mile", "  \xc3\x98resund"}));
    // Uniform row heights let a long outline scroll without measuring every row.
    EXPECT_TRUE(view().uniformRowHeights());
    // The outline identifies a category by its address inside the controller's map. The loop must
    // therefore bind by reference, as the address of a copy would match no row; the cast only
    // removes const for an interface that takes void*.
    for (const auto& [type, category] : m_controller->items()) {
        EXPECT_EQ(category.type(), type);
        EXPECT_TRUE(view().isExpanded(view().outlineModel()->indexForItem(
            const_cast<VaultOutlineViewController::Category*>(&category))));
    }
}

// The second call brings "c" for a category that already holds "b" and "d", and it must land
// between them. Type C is new and gets a category of its own, while B is left as it was.
TEST_F(Outline, AddingAgainKeepsTheGroupingAndSortsTheNewItemsIn) {
    m_controller->addItems({item("A", "b"), item("B", "x"), item("A", "d")});
    m_controller->addItems({item("A", "c"), item("C", "y")});
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "  b", "  c", "  d", "B", "  x", "C", "  y"}));
    EXPECT_EQ(m_controller->items().at("A").items().size(), 3U);
}

// Many titles that share long prefixes, repeat, are empty, hold NUL or bytes above 0x7f: the
// order is std::string's, equal titles in index order, as a plain stable sort gives it.
TEST_F(Outline, SortsLikeAStableBytewiseSortOfTheTitles) {
    // Characters are compared as unsigned bytes, so "\xff" must sort after "a"; a comparison of
    // signed chars would put it first. The NUL is built with a count because a string made from a
    // literal would end before it. Equal titles also arise from different pieces: "a" then
    // "aaaaaaaa" equals "aaaaaaaa" then "a".
    const std::string pieces[] = {"a", "b", std::string(1, '\0'), "\xff", "\xc3\xa9", "aaaaaaaa"};
    // A fixed start and unsigned arithmetic, which wraps modulo 2^32, give the same titles on
    // every run and platform, so a failure can be repeated.
    std::uint32_t state = 12345;
    std::vector<std::shared_ptr<ListedItem>> added;
    for (int index = 0; index < 600; ++index) {
        std::string title;
        state = state * 1103515245U + 12345U;
        // Takes the upper bits, since the low bits of such a generator repeat after short periods.
        // The remainder gives 0 to 4 pieces, so about one title in five is empty.
        for (std::uint32_t length = (state >> 16) % 5; length > 0; --length) {
            state = state * 1103515245U + 12345U;
            title += pieces[(state >> 16) % std::size(pieces)];
        }
        added.push_back(item("T", title));
    }
    m_controller->addItems(added);
    std::vector<std::shared_ptr<ListedItem>> expected = added;
    std::ranges::stable_sort(expected, {}, [](const auto& each) { return each->title(); });
    // Shared pointers compare by identity, so two items with equal titles in the wrong order fail
    // here although their titles read the same.
    EXPECT_EQ(m_controller->items().at("T").items(), expected);
}

// The same over several categories, with titles that share beginnings far longer than real
// ones, and with more categories than a byte can number.
TEST_F(Outline, SortsLongTitlesInManyCategoriesLikeAStableBytewiseSort) {
    const std::string pieces[] = {"a", std::string(1, '\0'), "\xff", "aaaaaaaa"};
    // With 3 types a category holds about 300 of the 900 items; with 300 types it holds about
    // three, and the categories outnumber the 256 values of a byte.
    for (const std::size_t typeCount : {std::size_t{3}, std::size_t{300}}) {
        SCOPED_TRACE(typeCount);
        // Removes the items of the previous round. They are not in this round's list, so leaving
        // them would break both the comparison of the categories and the count of members.
        m_controller->setItems({});
        std::uint32_t state = 54321;
        // Gives a number from 0 to below - 1. The state is captured by reference so that each call
        // moves it on.
        const auto next = [&state](std::uint32_t below) {
            state = state * 1103515245U + 12345U;
            return (state >> 16) % below;
        };
        std::vector<std::shared_ptr<ListedItem>> added;
        for (int index = 0; index < 900; ++index) {
            // Each title begins with 60 to 99 times x, so two titles cannot differ before byte 60.
            // The varying length matters as well: 62 x and an a sort before 63 x, because a is
            // less than x at the first difference.
            std::string title(std::size_t{60} + next(40), 'x');
            for (std::uint32_t length = next(4); length > 0; --length) {
                title += pieces[next(std::size(pieces))];
            }
            // Appended, not prepended: g++ 12 warns falsely (-Wrestrict) on "T" + string at -O3.
            std::string type = "T";
            type += std::to_string(next(typeCount));
            added.push_back(item(type, title));
        }
        // Added in two batches of 500 and 400. Where titles are equal, the items of the first
        // batch must stay ahead of those of the second, as in one stable sort of the whole list.
        m_controller->addItems({added.begin(), added.begin() + 500});
        m_controller->addItems({added.begin() + 500, added.end()});
        expectEachCategoryAStableSortOf(added);
    }
}

// A large outline is sorted in parts at once: ties far longer than the parts are (one title
// shared by thousands of members), short and long titles, a category much larger than the rest.
TEST_F(Outline, SortsALargeOutlineInPartsLikeAStableBytewiseSort) {
    std::uint32_t state = 2024;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245U + 12345U;
        return (state >> 8) % below;
    };
    std::vector<std::shared_ptr<ListedItem>> added;
    for (int index = 0; index < 60000; ++index) {
        std::string title;
        // About a quarter of the items, some 15,000, share one title, and another quarter have one
        // to nine times a. The other half draw from 5,000 numbered titles, so each of those occurs
        // about six times and differs from the others only after a long common beginning.
        switch (next(4)) {
        case 0:
            title = "Same title for many";
            break;
        case 1:
            title = std::string(1 + next(9), 'a');
            break;
        default:
            title = "Account at a shared beginning " + std::to_string(next(5000));
        }
        std::string type = "T";
        // T0 is taken outright in five cases of eight and in a quarter of the remaining three, so
        // it gets 23/32 of the items, about 43,000. T1, T2 and T3 get about 5,600 each.
        type += std::to_string(next(8) < 5 ? 0 : next(4));
        added.push_back(item(type, title));
    }
    // Both large enough for parts; the second sorts the members of the first in again.
    m_controller->addItems({added.begin(), added.begin() + 20000});
    m_controller->addItems({added.begin() + 20000, added.end()});
    expectEachCategoryAStableSortOf(added);
}

// Asks the controller directly, as the view would. A null item stands for the root, which has the
// categories as children but is neither expandable nor has a text. The pointers handed out for
// children are the handles for the questions that follow.
TEST_F(Outline, AnswersTheDataSourceQuestions) {
    const auto single = item("A", "only");
    m_controller->addItems({single});
    OutlineView& outline = view();
    ASSERT_EQ(m_controller->outlineViewNumberOfChildrenOfItem(outline, nullptr), 1);
    EXPECT_FALSE(m_controller->outlineViewIsItemExpandable(outline, nullptr));
    EXPECT_EQ(m_controller->outlineViewObjectValueForTableColumnByItem(outline, "", nullptr),
              QString());
    void* category = m_controller->outlineViewChildOfItem(outline, 0, nullptr);
    ASSERT_NE(m_controller->categoryForOutlineItem(category), nullptr);
    EXPECT_TRUE(m_controller->outlineViewIsItemExpandable(outline, category));
    EXPECT_EQ(m_controller->outlineViewNumberOfChildrenOfItem(outline, category), 1);
    // The column is "any" here and empty for the item row below; both get their text, so the
    // answer does not hang on a particular column name.
    EXPECT_EQ(m_controller->outlineViewObjectValueForTableColumnByItem(outline, "any", category),
              QStringLiteral("A"));
    void* row = m_controller->outlineViewChildOfItem(outline, 0, category);
    EXPECT_EQ(m_controller->vaultItemForOutlineItem(row), single);
    // A handle is either a category or an item, and the lookup for the other kind gives null. The
    // tests use this to tell the rows apart.
    EXPECT_EQ(m_controller->categoryForOutlineItem(row), nullptr);
    EXPECT_FALSE(m_controller->outlineViewIsItemExpandable(outline, row));
    EXPECT_EQ(m_controller->outlineViewNumberOfChildrenOfItem(outline, row), 0);
    EXPECT_EQ(m_controller->outlineViewObjectValueForTableColumnByItem(outline, "", row),
              QStringLiteral("only"));
    // An index past the last child gives null and does not reach beyond the list.
    EXPECT_EQ(m_controller->outlineViewChildOfItem(outline, 1, category), nullptr);
}

// A right-to-left override in a title shows as a mark: it reverses neither its own title nor the
// rows after it.
TEST_F(Outline, ShowsBidirectionalControlsInTitlesAsMarks) {
    m_controller->addItems({item("A", "invoice\u202Egpj.exe"), item("A", "next\u2067row")});
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"A", "  invoice\\u202egpj.exe", "  next\\u2067row"}));
}

TEST_F(Outline, LeavesOutDeletionMarkersButKeepsTheirRows) {
    const auto tombstone = item("system.Tombstone", "");
    const auto note = item("securenotes.SecureNote", "Wifi");
    m_controller->addItems({tombstone, note, item("system.Tombstone", "")});
    EXPECT_EQ(rows(), (std::vector<std::string>{"securenotes.SecureNote", "  Wifi"}));
    // The count given to the view leaves the hidden category out too, so positions among the shown
    // categories are not positions in the controller's map.
    EXPECT_EQ(m_controller->outlineViewNumberOfChildrenOfItem(view(), nullptr), 1);
    // The grouping still holds every item it was given.
    EXPECT_EQ(m_controller->items().at("system.Tombstone").items().size(), 2U);
    // A type that only resembles the marker's is shown.
    m_controller->addItems({item("system.tombstone", "x"), item("system.Tombstones", "y")});
    // The type is matched exactly, with regard to case and to its whole length. Capitals sort
    // first, so "system.Tombstones" comes before "system.tombstone".
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"securenotes.SecureNote", "  Wifi", "system.Tombstones",
                                        "  y", "system.tombstone", "  x"}));
}

TEST_F(Outline, CategoriesHaveAnIconPerKindAndAFriendlyName) {
    // Pairs each type with the name expected in the tool tip. The row's own text stays the raw
    // type, which the loop below checks separately.
    const struct {
        const char* type;
        const char* name;
    } known[] = {
        {"webforms.WebForm", "Logins"},
        {"securenotes.SecureNote", "Secure Notes"},
        {"wallet.financial.CreditCard", "Credit Cards"},
        {"identities.Identity", "Identities"},
        {"passwords.Password", "Passwords"},
        {"wallet.computer.License", "Software Licenses"},
        {"system.folder.Regular", "Folders"},
        {"wallet.government.DriversLicense", "Driver's Licenses"},
        {"wallet.membership.RewardProgram", "Reward Programs"},
        {"wallet.computer.Router", "Wireless Routers"},
        {"wallet.financial.BankAccountUS", "Bank Accounts"},
    };
    std::vector<std::shared_ptr<ListedItem>> added;
    for (const auto& each : known) {
        // A category exists only through its items, so each type gets one; the title plays no part
        // here.
        added.push_back(item(each.type, "t"));
    }
    added.push_back(item("com.example.Unknown", "t"));
    m_controller->addItems(added);
    const QAbstractItemModel& model = *view().model();
    QList<QImage> loginsAndNotes;
    for (const auto& each : known) {
        SCOPED_TRACE(each.type);
        // Looked up after all items are in, since the address inside the map is what leads to the
        // row.
        void* category =
            const_cast<VaultOutlineViewController::Category*>(&m_controller->items().at(each.type));
        const QModelIndex index = view().outlineModel()->indexForItem(category);
        EXPECT_EQ(model.data(index).toString(), QString::fromUtf8(each.type)) << "raw type text";
        EXPECT_EQ(model.data(index, Qt::ToolTipRole).toString(), QString::fromUtf8(each.name));
        const QIcon icon = model.data(index, Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(16, 16).toImage().allGray()) << "a drawing in colour";
        // The table holds C strings, and == on those would compare addresses. The view makes it
        // compare the characters.
        if (std::string_view(each.type) == "webforms.WebForm" ||
            std::string_view(each.type) == "securenotes.SecureNote") {
            loginsAndNotes.append(icon.pixmap(16, 16).toImage());
        }
    }
    // Both images have to be there before they are indexed, and the test stops if either type is
    // no longer in the table.
    ASSERT_EQ(loginsAndNotes.size(), 2);
    EXPECT_NE(loginsAndNotes[0], loginsAndNotes[1]) << "a drawing per kind";

    void* unknown = const_cast<VaultOutlineViewController::Category*>(
        &m_controller->items().at("com.example.Unknown"));
    const QModelIndex index = view().outlineModel()->indexForItem(unknown);
    EXPECT_EQ(model.data(index).toString(), QStringLiteral("com.example.Unknown"));
    // An invalid value means no tool tip at all, unlike an empty string. The icon differs: an
    // unknown type still gets one.
    EXPECT_FALSE(model.data(index, Qt::ToolTipRole).isValid()) << "no name to give";
    EXPECT_FALSE(model.data(index, Qt::DecorationRole).value<QIcon>().isNull());
    // Item rows have no icon of their own.
    void* row = m_controller->outlineViewChildOfItem(view(), 0, unknown);
    EXPECT_FALSE(
        model.data(view().outlineModel()->indexForItem(row), Qt::DecorationRole).isValid());
}

TEST_F(Outline, TrashedItemsAreDimmedAndSaySo) {
    const auto kept = item("webforms.WebForm", "Kept");
    const auto binned = item("webforms.WebForm", "Binned");
    binned->setTrashed(true);
    m_controller->addItems({kept, binned});
    const QAbstractItemModel& model = *view().model();
    // Finds the index of an item by walking the rows shown. An item that has no row gives an
    // invalid index, which the assertion below catches before the index is used.
    const auto indexOf = [this](const std::shared_ptr<ListedItem>& wanted) {
        for (int row = 0; void* outlineItem = view().itemAtRow(row); ++row) {
            if (m_controller->vaultItemForOutlineItem(outlineItem) == wanted) {
                return view().outlineModel()->indexForItem(outlineItem);
            }
        }
        return QModelIndex();
    };
    const QModelIndex dimmed = indexOf(binned);
    const QModelIndex plain = indexOf(kept);
    ASSERT_TRUE(dimmed.isValid() && plain.isValid());
    EXPECT_EQ(model.data(dimmed).toString(), QStringLiteral("Binned"));
    // Compared with the view's own palette and not with a fixed colour, so the check holds under
    // whatever theme the tests run.
    EXPECT_EQ(model.data(dimmed, Qt::ForegroundRole).value<QBrush>().color(),
              view().palette().color(QPalette::Disabled, QPalette::Text));
    // The state is also given in words, in the tool tip and to screen readers, so it does not
    // depend on seeing the dimmed colour.
    EXPECT_EQ(model.data(dimmed, Qt::ToolTipRole).toString(), QStringLiteral("In Trash"));
    EXPECT_EQ(model.data(dimmed, Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("In Trash"));
    EXPECT_TRUE(model.flags(dimmed).testFlag(Qt::ItemIsSelectable)) << "still readable";
    // An invalid value leaves the choice of colour to the view, so an item outside the trash is
    // drawn like ordinary text.
    EXPECT_FALSE(model.data(plain, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.data(plain, Qt::ToolTipRole).isValid());
    // A category is never dimmed, even when all its items are in the trash.
    kept->setTrashed(true);
    // The parent of the item's index is its category row. Both of its items are in the trash by
    // now, one of them marked only after it was added.
    EXPECT_FALSE(model.data(dimmed.parent(), Qt::ForegroundRole).isValid());
}

TEST_F(Outline, OnlyItemRowsReachTheBrowser) {
    const auto mail = item("webforms.WebForm", "Mail");
    const auto bank = item("webforms.WebForm", "Bank");
    m_controller->addItems({mail, bank, item("passwords.Password", "NAS")});
    // Rows: 0 passwords.Password, 1 NAS, 2 webforms.WebForm, 3 Bank, 4 Mail.
    view().selectRow(0);
    view().selectRow(2);
    // Row -1 stands for no row, so this covers a cleared selection as well as the two category
    // rows before it.
    view().selectRow(-1);
    EXPECT_TRUE(m_browser.selected.empty());

    // Goes through Mail, Bank, the category and Mail again. The category adds nothing to the
    // record, and Mail is reported a second time because the selection had left it in between.
    view().selectRow(4);
    view().selectRow(3);
    view().selectRow(2);
    view().selectRow(4);
    EXPECT_EQ(m_browser.selected, (std::vector<std::shared_ptr<ListedItem>>{mail, bank, mail}));
}

// Starts on the category in row 0, which reports nothing. The first Down reaches Bank and the
// second Mail, in the order of the titles and not in the order of adding.
TEST_F(Outline, ArrowKeysMoveThroughTheRows) {
    const auto mail = item("webforms.WebForm", "Mail");
    const auto bank = item("webforms.WebForm", "Bank");
    m_controller->addItems({mail, bank});
    view().selectRow(0);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Down);
    QTest::keyClick(&view(), Qt::Key_Down);
    EXPECT_EQ(m_browser.selected, (std::vector<std::shared_ptr<ListedItem>>{bank, mail}));
}

} // namespace
