// The search above the outline, through the real outline scene: what it matches, the order and
// the hidden categories, the keys of its field, and the line shown when nothing matches.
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

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using apptest::RecordingBrowser;

// Builds a fresh outline scene for each test, fills it with seven items in four categories, and
// drives the search field with simulated keys. Members are destroyed in reverse order of
// declaration, so the controller goes before the browser whose address it was given.
class OutlineSearch : public testing::Test {
protected:
    void SetUp() override {
        auto made = mainStoryboard().instantiateController("Outline");
        m_controller.reset(dynamic_cast<VaultOutlineViewController*>(made.release()));
        ASSERT_NE(m_controller, nullptr);
        // The scene has to be on screen: a child widget reports isVisible() only while its
        // ancestors are shown, and the tests read that from the label for no matches.
        m_controller->view()->show();
        QApplication::processEvents();
        ASSERT_NE(m_controller->searchField(), nullptr);
        ASSERT_NE(m_controller->noMatchLabel(), nullptr);
        m_controller->setVaultViewController(&m_browser);
        // A braced list is evaluated from left to right, so the identifiers are fixed: Mail is
        // ID0, Bank ID1, Visa ID3, NAS ID4 and amazon ID6. A test below selects by "ID4", so a new
        // entry belongs at the end.
        m_controller->addItems({
            item("webforms.WebForm", "Mail", "https://mail.example.com"),
            item("webforms.WebForm", "Bank", "https://bank.example.org"),
            item("webforms.WebForm", "Straße", ""),
            item("wallet.financial.CreditCard", "Visa", ""),
            item("passwords.Password", "NAS", "smb://nas.local"),
            item("securenotes.SecureNote", "ÉCOLE notes", ""),
            item("webforms.WebForm", "amazon", "https://www.AMAZON.de"),
        });
    }

    // Makes an item whose identifier is "ID" plus the number of items made before it, which keeps
    // identifiers unique within a test. The concrete type is returned so that a test can still
    // file the item in a folder.
    std::shared_ptr<VaultItem> item(const std::string& type, const std::string& title,
                                    const std::string& location) {
        auto made = VaultItem::initWithVault(
            m_vault, {"ID" + std::to_string(m_items.size()), type, title, location});
        m_items.push_back(*made);
        return *made;
    }

    OutlineView& view() const { return *m_controller->outlineView(); }
    QLineEdit& field() const { return *m_controller->searchField(); }

    // The rows shown, categories as "type", items as "  title"; every category expanded.
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        // The walk ends at the first row for which the view returns null, so an outline with no
        // rows gives an empty list.
        for (int row = 0; void* outlineItem = view().itemAtRow(row); ++row) {
            const QModelIndex index = view().outlineModel()->indexForItem(outlineItem);
            const std::string text = view().model()->data(index).toString().toStdString();
            const bool category = m_controller->categoryForOutlineItem(outlineItem) != nullptr;
            if (category) {
                EXPECT_TRUE(view().isExpanded(index)) << text;
            }
            shown.push_back(category ? text : "  " + text);
        }
        return shown;
    }

    // Typed key by key; QTest has keys for ASCII only, so other text is inserted as an input
    // method would.
    void type(const QString& text) {
        // A single character outside ASCII sends the whole text through insert(), so "école"
        // arrives as one change while "ma" arrives as two. Both ways add to what the field already
        // holds.
        bool ascii = true;
        for (const QChar character : text) {
            ascii = ascii && character.unicode() < 0x80;
        }
        if (ascii) {
            QTest::keyClicks(&field(), text);
        } else {
            field().insert(text);
        }
    }

    std::shared_ptr<Vault> m_vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    // Its size numbers the next item, so nothing may be removed from it during a test.
    std::vector<std::shared_ptr<ListedItem>> m_items;
    RecordingBrowser m_browser;
    std::unique_ptr<VaultOutlineViewController> m_controller;
};

// Each case is typed into an emptied field and the complete list of rows is compared. For "A", the
// secure note drops out because neither "ÉCOLE notes" nor its empty location holds an a, while
// Visa stays by its title alone. The order is bytewise, which puts the lower-case "amazon" after
// "Straße".
TEST_F(OutlineSearch, MatchesTitleOrLocationIgnoringCaseAndKeepsTheOrder) {
    struct Case {
        QString typed;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // Title or location, any case; categories without a match are gone, the rest keep
        // their order and their items' order.
        {QStringLiteral("A"),
         {"passwords.Password", "  NAS", "wallet.financial.CreditCard", "  Visa",
          "webforms.WebForm", "  Bank", "  Mail", "  Straße", "  amazon"}},
        {QStringLiteral("EXAMPLE"), {"webforms.WebForm", "  Bank", "  Mail"}},
        {QStringLiteral("amazon.DE"), {"webforms.WebForm", "  amazon"}},
        {QStringLiteral("nas.local"), {"passwords.Password", "  NAS"}},
        // Unicode case folding (simple folding): capital sharp s folds to ß, É to é.
        {QStringLiteral("STRA\u1E9EE"), {"webforms.WebForm", "  Straße"}},
        {QStringLiteral("école"), {"securenotes.SecureNote", "  ÉCOLE notes"}},
        {QStringLiteral("zzz"), {}},
    };
    for (const Case& each : cases) {
        // Typing appends, so without this the second case would search for "AEXAMPLE".
        field().clear();
        type(each.typed);
        EXPECT_EQ(rows(), each.rows) << each.typed.toStdString();
        // An empty list of expected rows also means that the label must be visible; in the other
        // cases it must be hidden.
        EXPECT_EQ(m_controller->noMatchLabel()->isVisible(), each.rows.empty())
            << each.typed.toStdString();
    }
}

// Folders are items too, filed in one another through their identifiers: WebMD is in Health, which
// is in Personal. "PERSONAL" therefore finds Personal by its title, Health by its parent and WebMD
// by its grandparent. "personal/health" finds WebMD alone, since only there do both names stand in
// the chain of folders above the item.
TEST_F(OutlineSearch, MatchesTheNamesOfTheFoldersAnItemIsFiledIn) {
    auto outer = item("system.folder.Regular", "Personal", "");
    auto inner = item("system.folder.Regular", "Health", "");
    inner->setFolderIdentifier(std::string(outer->identifier()));
    auto filed = item("webforms.WebForm", "WebMD", "");
    filed->setFolderIdentifier(std::string(inner->identifier()));
    m_controller->addItems({outer, inner, filed});
    const std::pair<QString, std::vector<std::string>> cases[] = {
        {QStringLiteral("health"),
         {"system.folder.Regular", "  Health", "webforms.WebForm", "  WebMD"}},
        {QStringLiteral("PERSONAL"),
         {"system.folder.Regular", "  Health", "  Personal", "webforms.WebForm", "  WebMD"}},
        {QStringLiteral("personal/health"), {"webforms.WebForm", "  WebMD"}},
    };
    for (const auto& [typed, shown] : cases) {
        field().clear();
        type(typed);
        EXPECT_EQ(rows(), shown) << typed.toStdString();
    }
}

TEST_F(OutlineSearch, SelectingAnItemByIdentifierClearsASearchThatHidesIt) {
    type(QStringLiteral("mail"));
    ASSERT_EQ(rows(), (std::vector<std::string>{"webforms.WebForm", "  Mail"}));
    EXPECT_TRUE(m_controller->selectItemWithIdentifier("ID4")) << "NAS";
    EXPECT_TRUE(field().text().isEmpty());
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // selected.
    ASSERT_FALSE(m_browser.selected.empty());
    EXPECT_EQ(m_browser.selected.back()->title(), "NAS");
    EXPECT_FALSE(m_controller->selectItemWithIdentifier("no such item"));
}

// The field goes from "ma" to "mai" and back. The i drops amazon, and Backspace must bring it
// back, so a shorter text may not be searched for only among the rows that the longer one left.
TEST_F(OutlineSearch, TypingOnAndBackspaceWidenAgain) {
    type(QStringLiteral("ma"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"webforms.WebForm", "  Mail", "  amazon"}));
    type(QStringLiteral("i"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"webforms.WebForm", "  Mail"}));
    QTest::keyClick(&field(), Qt::Key_Backspace);
    EXPECT_EQ(rows(), (std::vector<std::string>{"webforms.WebForm", "  Mail", "  amazon"}));
}

TEST_F(OutlineSearch, EscapeClearsTheSearchAndShowsEverything) {
    const std::vector<std::string> everything = rows();
    // Four category rows and seven item rows. The check keeps the later comparison with this list
    // from passing on two empty outlines.
    ASSERT_EQ(everything.size(), 11U);
    type(QStringLiteral("zzz"));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(m_controller->noMatchLabel()->isVisible());
    QTest::keyClick(&field(), Qt::Key_Escape);
    // A null QString and an empty one compare equal, so this holds for either.
    EXPECT_EQ(field().text(), QString());
    EXPECT_EQ(rows(), everything);
    EXPECT_FALSE(m_controller->noMatchLabel()->isVisible());
}

TEST_F(OutlineSearch, DownMovesIntoTheResultsOnTheFirstItem) {
    type(QStringLiteral("bank"));
    QTest::keyClick(&field(), Qt::Key_Down);
    EXPECT_TRUE(view().hasFocus());
    // The rows are the category and then Bank. Exactly one selection shows that Down passed over
    // the category row and that the item was reported once.
    ASSERT_EQ(m_browser.selected.size(), 1U);
    EXPECT_EQ(m_browser.selected[0]->title(), "Bank");
    // With nothing shown, Down still leaves the field and selects nothing.
    m_browser.selected.clear();
    // The first Down moved the focus into the outline, so the field takes it back before the next
    // search.
    field().setFocus();
    field().clear();
    type(QStringLiteral("zzz"));
    QTest::keyClick(&field(), Qt::Key_Down);
    EXPECT_TRUE(m_browser.selected.empty());
}

TEST_F(OutlineSearch, TheDetailIsEmptiedOnceNothingShownIsSelected) {
    // Selects the row of the item with this title. Category rows give a null item and are skipped;
    // the result is false when the search hides the title, which the assertions around the calls
    // turn into a failure.
    const auto selectTitled = [this](const std::string& title) {
        for (int row = 0; void* shown = view().itemAtRow(row); ++row) {
            const auto item = m_controller->vaultItemForOutlineItem(shown);
            if (item && item->title() == title) {
                view().selectRow(row);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(selectTitled("Mail"));
    ASSERT_EQ(m_browser.selected.size(), 1U);
    // A search that still lists the shown item keeps it selected and shown, decrypting nothing.
    type(QStringLiteral("ma"));
    EXPECT_EQ(m_browser.deselected, 0);
    EXPECT_EQ(m_browser.selected.size(), 1U);
    EXPECT_EQ(m_controller->selectedItemIdentifier(), m_browser.selected[0]->identifier());
    // One that hides it empties the detail; so does one that matches nothing.
    type(QStringLiteral("zon"));
    // The field now reads "mazon", which amazon matches and Mail does not. Mail is hidden at the z
    // already, and the two keys after it must not report a second time.
    EXPECT_EQ(m_browser.deselected, 1);
    EXPECT_TRUE(m_controller->selectedItemIdentifier().empty());
    field().clear();
    ASSERT_TRUE(selectTitled("Bank"));
    type(QStringLiteral("zzz"));
    // The first z hides Bank while amazon still matches, and the next one empties the outline. The
    // count rises by one only, so clearing the field and selecting Bank added nothing to it
    // either.
    EXPECT_EQ(m_browser.deselected, 2);
    // A category row shows no item either.
    field().clear();
    ASSERT_TRUE(selectTitled("Visa"));
    // Taken after Visa is selected, so the check below measures the move to the category row
    // alone.
    const int deselectedBefore = m_browser.deselected;
    view().selectRow(0);
    ASSERT_NE(m_controller->categoryForOutlineItem(view().itemAtRow(0)), nullptr);
    EXPECT_EQ(m_browser.deselected, deselectedBefore + 1);
    // And an item found again by its identifier is selected as the user would.
    EXPECT_TRUE(m_controller->selectItemWithIdentifier(m_browser.selected.back()->identifier()));
    EXPECT_FALSE(m_controller->selectItemWithIdentifier("no such item"));
}

TEST_F(OutlineSearch, CtrlFFocusesTheFieldWithItsTextSelected) {
    type(QStringLiteral("mail"));
    view().setFocus();
    // Makes sure that the focus found in the field afterwards comes from the key, which is sent to
    // the outline and not to the field.
    ASSERT_FALSE(field().hasFocus());
    QTest::keyClick(&view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field().hasFocus());
    EXPECT_EQ(field().selectedText(), QStringLiteral("mail"));
}

// Checks that the texts for screen readers and the tool tip exist, not how they are worded.
TEST_F(OutlineSearch, NamesItsControls) {
    EXPECT_FALSE(field().accessibleName().isEmpty());
    EXPECT_FALSE(field().toolTip().isEmpty());
    EXPECT_FALSE(m_controller->noMatchLabel()->accessibleName().isEmpty());
}

} // namespace
