// A whole session on an OPVault: the vault of tools/make-vault/demo-opvault.json (every category,
// folders, a smart folder, trashed items, attachments, password history) found in the Dropbox
// folder, its hint offered and shown on request, unlocked, and read in the outline and the panes
// exactly as the same items written as an agile keychain read; its attachments listed under the
// pane and saved; the lock taking it all away.

#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "app/PasswordHintOffer.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "detail/AttachmentsSection.h"
#include "detail/VaultItemDetailViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/SessionHome.h"
#include "tests/support/TempDir.h"
#include "toolkit/Alert.h"
#include "toolkit/OutlineModel.h"
#include "toolkit/OutlineView.h"
#include "tools/make-vault/OpVaultWriter.h"
#include "tools/make-vault/VaultWriter.h"
#include "vault/ListedItem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace reliability {
namespace {

using json = nlohmann::json;

// Must be the password in the demo description: both vault writers get nothing but that
// description, and every unlock here types this constant.
constexpr const char* kPassword = "vorrel-demo";

// Parsing throws when the description file is missing or malformed, which fails the test before
// any vault is written.
json demoDescription() {
    std::ifstream in(DEMO_OPVAULT_DESCRIPTION);
    json description = json::parse(in);
    // The demo's count is for people; the session needs the items, not the wait.
    description["iterations"] = 10;
    return description;
}

// The same items as an agile keychain writes them: no smart folder, no attachments, the trash
// mark in the item file.
json asAgileKeychain(json description) {
    description.erase("passwordHint");
    json items = json::array();
    // Each item is copied before it is changed, and the description itself came in by value, so
    // the caller can still write the OPVault from its untouched original.
    for (json item : description["items"]) {
        if (item.value("type", "") == "system.folder.SavedSearch") {
            continue;
        }
        item.erase("attachments");
        // An item {"title": "X", "trashed": true} becomes {"title": "X", "members": {"trashed":
        // true}}. The assignment replaces the whole of "members", so a trashed item keeps no other
        // entry there.
        if (item.value("trashed", false)) {
            item.erase("trashed");
            item["members"] = {{"trashed", true}};
        }
        items.push_back(std::move(item));
    }
    description["items"] = std::move(items);
    return description;
}

// A file that cannot be opened reads as an empty string, so a save that wrote nothing shows up as
// a failed comparison in the caller.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// What a session shows: every row of the outline with each item's pane text, and the outline's
// rows for a search.
struct Shown {
    // The outline's labels from top to bottom, followed by one "title: pane text" line for each
    // item.
    std::vector<std::string> rows;
    std::vector<std::string> searched;
};

std::vector<std::string> outlineRows(const AppSession& session) {
    std::vector<std::string> rows;
    VaultOutlineViewController* outline = session.browser()->vaultOutlineViewController();
    OutlineView* view = outline->outlineView();
    // Walks the view by row position until it returns no item, so the order of the rows is
    // compared as well as their text. Rows that are not categories get two leading spaces: an item
    // can then never pass for a category of the same name.
    for (int row = 0; void* item = view->itemAtRow(row); ++row) {
        const QModelIndex index = view->outlineModel()->indexForItem(item);
        const std::string text = view->model()->data(index).toString().toStdString();
        rows.push_back(outline->categoryForOutlineItem(item) != nullptr ? text : "  " + text);
    }
    return rows;
}

// Takes the outline before it selects or searches anything, so the first rows are the unfiltered
// ones. A failed selection is only an EXPECT, because gtest's ASSERT macros cannot be used in a
// function that returns a value.
Shown readWholeSession(AppSession& session) {
    Shown shown;
    shown.rows = outlineRows(session);
    for (const auto& item : session.itemsShown()) {
        EXPECT_TRUE(session.selectItem(item)) << item->title();
        shown.rows.push_back(std::string(item->title()) + ": " + session.shownText().toStdString());
    }
    QLineEdit* search = session.browser()->vaultOutlineViewController()->searchField();
    // Typed in capitals, while the demo's addresses, such as
    // sam.rivera@northwind-mail.example.com, are in lower case: they match only if the search
    // ignores case.
    QTest::keyClicks(search, QStringLiteral("EXAMPLE.COM"));
    settle();
    shown.searched = outlineRows(session);
    search->clear();
    settle();
    return shown;
}

class OpVaultSession : public testing::Test {
protected:
    // The dialog, the queued alert answers and the clipboard are shared by the whole process.
    // gtest calls this even after a failed ASSERT has ended the test early, so nothing carries
    // over to the next one.
    void TearDown() override {
        AttachmentsSection::resetDialog();
        Alert::answerNextAlerts(0);
        QGuiApplication::clipboard()->clear();
    }

    // Outlives the sessions, which are locals of the test bodies, so the folders are still there
    // while a session closes.
    SessionHome home;
};

TEST_F(OpVaultSession, ReadsInTheWindowAsTheSameItemsInAnAgileKeychainRead) {
    const json description = demoDescription();
    const testsupport::TempDir agileFolder;
    makevault::writeVault(agileFolder.path() / "1Password.agilekeychain",
                          asAgileKeychain(description));
    // The agile keychain where the selection scene finds it first; the OPVault later on its own.
    std::filesystem::create_directories(home.dropbox() / "Apps" / "1Password");
    std::filesystem::rename(agileFolder.path() / "1Password.agilekeychain", home.vaultFolder());
    // Declared outside the block so that it survives the first session, which has to end before
    // its vault folder is removed and a second session starts.
    Shown fromAgile;
    {
        AppSession session;
        ASSERT_TRUE(session.confirmFoundVault());
        ASSERT_TRUE(session.submitPassword(QString::fromLatin1(kPassword)));
        fromAgile = readWholeSession(session);
    }
    std::filesystem::remove_all(home.vaultFolder());
    // Without this the second launch would have the removed agile keychain as its remembered
    // vault, instead of starting from the selection scene.
    home.forgetVault();
    makevault::writeOpVault(home.dropbox() / "Demo.opvault", description);
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    // Proves that the second session opened the OPVault; otherwise the comparison below could not
    // tell the two formats apart.
    EXPECT_EQ(session.root().vault()->path(), (home.dropbox() / "Demo.opvault").string());
    ASSERT_TRUE(session.submitPassword(QString::fromLatin1(kPassword)));
    const Shown fromOpVault = readWholeSession(session);
    EXPECT_EQ(fromOpVault.rows, fromAgile.rows);
    EXPECT_EQ(fromOpVault.searched, fromAgile.searched);
    // Two sessions that both showed nothing would also be equal, hence the lower bound.
    EXPECT_GT(fromOpVault.rows.size(), 40U);
    // Shows that the search filtered at all. The full list has each item twice, in the outline and
    // as a pane line: 5 categories and 20 items make 45 rows, and a search that dropped nothing
    // would leave 25, above the limit of 45 / 2 = 22.
    EXPECT_LT(fromOpVault.searched.size(), fromOpVault.rows.size() / 2);
    for (const std::string& row : fromOpVault.rows) {
        EXPECT_EQ(row.find("Everything at work"), std::string::npos) << "the smart folder";
    }
}

TEST_F(OpVaultSession, TheHintIsOfferedShownOnRequestAndGoneAfterTheUnlock) {
    makevault::writeOpVault(home.dropbox() / "Apps" / "1Password" / "Demo.opvault",
                            demoDescription());
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    PasswordHintOffer* offer = session.auth()->passwordHintOffer();
    ASSERT_NE(offer, nullptr);
    // Found by object name, which the view must keep: findChild returns null for an unknown name,
    // and the assertion below stops the test before either pointer is used.
    auto* button =
        session.auth()->view()->findChild<QPushButton*>(QStringLiteral("showHintButton"));
    auto* label = session.auth()->view()->findChild<QLabel*>(QStringLiteral("hintLabel"));
    ASSERT_TRUE(button && label);
    EXPECT_TRUE(offer->offered());
    EXPECT_FALSE(offer->shown()) << "never shown unasked";
    EXPECT_TRUE(label->text().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(offer->shown());
    EXPECT_EQ(label->text(), QStringLiteral("Hint: the usual one, with the year"));

    ASSERT_TRUE(session.submitPassword(QString::fromLatin1(kPassword)));
    // The offer and the label were fetched before the unlock and are used until after the lock, so
    // the test relies on the unlock scene staying alive throughout.
    EXPECT_FALSE(offer->shown());
    EXPECT_TRUE(label->text().isEmpty());
    session.root().lockAction()->trigger();
    settle();
    EXPECT_TRUE(offer->offered());
    EXPECT_FALSE(offer->shown()) << "locking again does not show it";
}

TEST_F(OpVaultSession, AnItemsAttachmentsAreListedSavedAndGoneWithTheLock) {
    const auto folder = home.dropbox() / "Apps" / "1Password" / "Demo.opvault";
    makevault::writeOpVault(folder, demoDescription());
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    ASSERT_TRUE(session.submitPassword(QString::fromLatin1(kPassword)));
    // If no item has this title, nothing is selected and the check for a login pane below fails.
    for (const auto& item : session.itemsShown()) {
        if (item->title() == "Northwind Mail") {
            ASSERT_TRUE(session.selectItem(item));
        }
    }
    ASSERT_NE(session.webFormPane(), nullptr);
    EXPECT_EQ(session.shownText(),
              QStringLiteral("sam.rivera@northwind-mail.example.com/q7#Lm2vX9tRz"));
    // The pane's text joins user name and password with a slash, so the first value copied has to
    // be the part before it. The copies also leave the clipboard filled for the check after the
    // lock.
    const std::vector<QString> copied = session.copyAndReveal();
    ASSERT_FALSE(copied.empty());
    EXPECT_EQ(copied.front(), QStringLiteral("sam.rivera@northwind-mail.example.com"));

    VaultItemDetailViewController* detail = session.browser()->vaultItemDetailViewController();
    auto* box = detail->view()->findChild<QGroupBox*>(QStringLiteral("attachmentsBox"));
    auto* list = detail->view()->findChild<QTreeWidget*>(QStringLiteral("attachmentsList"));
    auto* save = detail->view()->findChild<QPushButton*>(QStringLiteral("saveAttachmentButton"));
    ASSERT_TRUE(box && list && save);
    // isHidden() reports the box's own state, whether or not the window around it is on screen.
    EXPECT_FALSE(box->isHidden());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("mail server.conf"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("31 bytes"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("recovery-codes.txt"));
    // Matches the content read back below: two lines of nine characters, each with its line break,
    // make 20 bytes.
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("20 bytes"));

    list->setCurrentItem(list->topLevelItem(1));
    const auto saved = home.path() / "codes.txt";
    QString suggested;
    // Stands in for the file dialog: it notes the name offered and answers with a different one,
    // so the file must land where the answer says. It refers to locals of this test, which is why
    // TearDown has to reset it.
    AttachmentsSection::setDialog([&](QWidget*, const QString& offered) {
        suggested = offered;
        return QString::fromStdString(saved.string());
    });
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(suggested, QString::fromStdString((home.path() / "recovery-codes.txt").string()));
    EXPECT_EQ(readFile(saved), "1111-2222\n3333-4444\n");
    struct stat status{};
    ASSERT_EQ(::stat(saved.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode; what remains must be read and write for the
    // owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600U);

    // Never into the vault folder.
    AttachmentsSection::setDialog(
        [&](QWidget*, const QString&) { return QString::fromStdString((folder / "x").string()); });
    // Queued before the click, since an alert without a prepared answer would wait for a user.
    Alert::answerNextAlerts(1);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(Alert::takeAnsweredTexts(),
              QStringList{QStringLiteral(
                  "An attachment is never saved inside the vault folder. Choose another folder.")});
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));

    // An item without attachments hides the part.
    for (const auto& item : session.itemsShown()) {
        if (item->title() == "Bike lock combination") {
            ASSERT_TRUE(session.selectItem(item));
        }
    }
    // The same box and list as before: the part is emptied and hidden on a change of item, not
    // built anew.
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(list->topLevelItemCount(), 0);

    session.root().lockAction()->trigger();
    // Checked before settle(), so the clipboard must already be empty when the lock action
    // returns; the browser is only required to be gone once pending work has run.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    settle();
    EXPECT_EQ(session.browser(), nullptr);
}

} // namespace
} // namespace reliability
