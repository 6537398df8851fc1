// The browsing scene through the real storyboard: loading the item index, the alerts of a failed
// load, and relaying selections to the detail.
#include "agilekeychain/Vault.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "tests/support/StdoutCapture.h"
#include "toolkit/Alert.h"
#include "toolkit/OutlineView.h"
#include "toolkit/Storyboard.h"
#include "vault/ListedItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QStringList>

namespace {

using apptest::AppEnvironment;

// A vault whose index load fails with a case the browser has no words for.
class StrangeVault : public Vault {
public:
    // The path need not exist, because the override below answers without reading a file.
    StrangeVault() : Vault(Token(), "/strange", Host::Dropbox) {}
    std::expected<void, VaultError::LoadContentError> loadContents() override {
        // The number is cast to the error type so that it matches none of the cases the browser
        // words itself; the test below expects "Unknown error" for it.
        return std::unexpected(static_cast<VaultError::LoadContentError>(42));
    }
};

// Stands in for the detail pane and keeps what it is told to show, in order, with repeats and
// null, instead of showing it.
class RecordingDetail : public VaultItemDetailViewController {
public:
    void showItem(std::shared_ptr<ListedItem> item) override { shown.push_back(std::move(item)); }
    std::vector<std::shared_ptr<ListedItem>> shown;
};

// Makes the browser from the storyboard, as the application's scene does, and returns it loaded.
// The vault must be set before view(), because that call loads the view and with it the index, so
// alerts and segue lines have already happened on return.
std::unique_ptr<VaultViewController> loadBrowser(std::shared_ptr<Vault> vault) {
    auto controller = mainStoryboard().instantiateController("Browsing");
    auto browser = std::unique_ptr<VaultViewController>(
        dynamic_cast<VaultViewController*>(controller.release()));
    browser->setVault(std::move(vault));
    browser->view();
    return browser;
}

// Counts from row 0 until the outline has no item for a row. Category rows count as well as the
// items under them, so one item in one category gives 2.
int rowsShown(VaultViewController& browser) {
    OutlineView* outline = browser.vaultOutlineViewController()->outlineView();
    int rows = 0;
    while (outline->itemAtRow(rows) != nullptr) {
        ++rows;
    }
    return rows;
}

class BrowserLoad : public testing::Test {
protected:
    // Alerts are answered by the test setting rather than by a user, so a failed load does not
    // wait for a click; their texts are kept for takeAnsweredTexts().
    void SetUp() override { Alert::answerNextAlerts(1); }
    // The setting is static and would outlive the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override { Alert::answerNextAlerts(0); }

    std::shared_ptr<Vault> vaultAt(const std::filesystem::path& folder) const {
        return Vault::initWithPath(folder.string(), Vault::Host::Dropbox);
    }

    AppEnvironment m_environment;
};

TEST_F(BrowserLoad, MissingIndexAlertsThenShowsAnEmptyOutline) {
    // The description holds an item, so the empty outline below comes from the missing index and
    // not from an empty vault.
    auto description = apptest::smallVault({{{"title", "Mail"}}});
    description["noContents"] = true;
    auto browser = loadBrowser(vaultAt(m_environment.writeVault("v.agilekeychain", description)));
    EXPECT_EQ(Alert::takeAnsweredTexts(),
              QStringList{QStringLiteral("Failed to open contents.js")});
    EXPECT_EQ(rowsShown(*browser), 0);
    // No override cursor may be left behind when loading fails.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BrowserLoad, InvalidIndexAlertsThenShowsAnEmptyOutline) {
    auto description = apptest::smallVault();
    // The inner array is closed but the outer one is not, so the text is not valid JSON.
    description["contentsRaw"] = "[[\"A\", \"webforms.WebForm\", \"Mail\", \"\"]";
    auto browser = loadBrowser(vaultAt(m_environment.writeVault("v.agilekeychain", description)));
    EXPECT_EQ(Alert::takeAnsweredTexts(), QStringList{QStringLiteral("contents.js is invalid")});
    EXPECT_EQ(rowsShown(*browser), 0);
}

TEST_F(BrowserLoad, OtherFailureAlertsUnknownErrorAndKeepsTheItemsHeld) {
    auto vault = std::make_shared<StrangeVault>();
    auto held = VaultItem::initWithVault(vault, {"ID1", "passwords.Password", "Router", ""});
    ASSERT_TRUE(held.has_value());
    // The item is placed in the vault before the load, which then fails: it must still be listed
    // afterwards.
    vault->setItems({*held});
    auto browser = loadBrowser(vault);
    EXPECT_EQ(Alert::takeAnsweredTexts(), QStringList{QStringLiteral("Unknown error")});
    EXPECT_EQ(rowsShown(*browser), 2); // the category and its one item
}

TEST_F(BrowserLoad, ValidIndexShowsItsItemsWithoutAlert) {
    // The two logins are kept apart by a note, so the row count also shows that items are grouped
    // by type and not by their order in the index.
    const auto description = apptest::smallVault({
        {{"type", "webforms.WebForm"}, {"title", "Mail"}},
        {{"type", "securenotes.SecureNote"}, {"title", "Note"}},
        {{"type", "webforms.WebForm"}, {"title", "Bank"}},
    });
    auto vault = vaultAt(m_environment.writeVault("v.agilekeychain", description));
    // Capturing has to begin before the browser loads, since the segue lines are written during
    // the load.
    testsupport::StdoutCapture capture;
    auto browser = loadBrowser(vault);
    const std::string output = capture.release();
    EXPECT_EQ(Alert::takeAnsweredTexts(), QStringList{});
    EXPECT_EQ(vault->items().size(), 3U);
    // Two categories and three items: one row for the logins with two below it, one for the notes
    // with one below it, 5 in all.
    EXPECT_EQ(rowsShown(*browser), 5);
    // Both children are prepared while the view loads, outline first.
    EXPECT_EQ(output.find("segue with identifier Optional(\"outlineEmbed\") triggered\n"), 0U);
    ASSERT_NE(browser->vaultOutlineViewController(), nullptr);
    // The link runs both ways: the outline knows the browser it reports selections to.
    EXPECT_EQ(browser->vaultOutlineViewController()->vaultViewController(), browser.get());
}

TEST(VaultViewController, EverySelectionReachesTheDetail) {
    auto vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    auto first = *VaultItem::initWithVault(vault, {"ID1", "webforms.WebForm", "A", ""});
    auto second = *VaultItem::initWithVault(vault, {"ID2", "webforms.WebForm", "B", ""});
    VaultViewController browser;
    RecordingDetail detail;
    browser.setVaultItemDetailViewController(&detail);
    // The last two entries are the same item, so a browser that skipped an unchanged selection
    // would fail here.
    for (const auto& item : {first, second, first, first}) {
        browser.didSelectVaultItem(item);
    }
    // Null stands for no selection and has to reach the detail too.
    browser.didSelectVaultItem(nullptr);
    EXPECT_EQ(detail.shown,
              (std::vector<std::shared_ptr<ListedItem>>{first, second, first, first, nullptr}));
}

} // namespace
