// The selection scene through the real storyboard: where it looks, what it lists, and the select
// button.
#include "agilekeychain/Vault.h"
#include "app/MainViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "tests/app/SelectionSceneTest.h"
#include "toolkit/Defaults.h"
#include "toolkit/TableCellView.h"
#include "toolkit/TableView.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QImage>
#include <QPushButton>

namespace {

// Each test first lays out folders in the home and then calls appear(), which makes the controller
// and runs the search. table() and button() go through that controller and so may be used only
// after it.
class Selection : public apptest::SelectionSceneTest {
protected:
    // Makes a directory below the home.
    void touch(const std::filesystem::path& relative) const {
        // Missing parents are made too, and a folder that exists already is no error. An empty
        // folder is enough for these tests, because the search goes by the name and does not open
        // the vault.
        std::filesystem::create_directories(m_environment.home() / relative);
    }

    TableView& table() const { return *m_controller->tableView(); }
    QPushButton& button() const { return *m_controller->selectButton(); }
};

TEST_F(Selection, ListsTheFoundFolderWithItsImageAndFullPath) {
    touch("Dropbox/Apps/1Password/1Password.agilekeychain");
    // A search that succeeds writes nothing; only failures and skipped entries leave a line.
    EXPECT_EQ(appear(), "");
    ASSERT_EQ(m_controller->vaults().size(), 1U);
    EXPECT_EQ(m_controller->vaults()[0]->path(), m_environment.foundVaultPath());
    EXPECT_EQ(m_controller->vaults()[0]->host(), Vault::Host::Dropbox);
    EXPECT_FALSE(m_controller->vaults()[0]->unlocked());

    ASSERT_EQ(table().model()->rowCount(), 1);
    const TableCellView* cell =
        table().cellAt(0, VaultSelectionViewController::keychainTableColumn);
    ASSERT_NE(cell, nullptr);
    // The vault's name ("1Password" is generic: where it was found) above its path.
    EXPECT_EQ(cell->text().toStdString(), "Dropbox\n" + m_environment.foundVaultPath());
    const QImage expected(QStringLiteral(":/images/Dropbox-100"));
    // Without this check a missing resource could go unnoticed: two null images compare equal, so
    // a cell without its image would pass.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(cell->image(), expected);
    EXPECT_DOUBLE_EQ(m_controller->tableViewHeightOfRow(table(), 0), 60.0);
    // The line above asks the controller for the height and this one asks the table, so a height
    // that is computed but never applied to the row fails here.
    EXPECT_EQ(table().rowHeight(0), 60);
    EXPECT_EQ(table().selectedRow(), 0);
    EXPECT_TRUE(button().isEnabled());
}

TEST_F(Selection, ButtonIsEnabledExactlyWhileARowIsSelected) {
    touch("Dropbox/Apps/1Password/1Password.agilekeychain");
    appear();
    // The row is already selected when the scene appears, so the selection has to be cleared first
    // to see the button change in both directions.
    table().clearSelection();
    EXPECT_FALSE(button().isEnabled());
    table().selectRow(0);
    EXPECT_TRUE(button().isEnabled());
    EXPECT_EQ(m_controller->selectedVault(), m_controller->vaults()[0]);
    table().clearSelection();
    EXPECT_FALSE(button().isEnabled());
    // With no row selected there must be no vault either; a leftover pointer to the last choice
    // could be confirmed by mistake.
    EXPECT_EQ(m_controller->selectedVault(), nullptr);
}

TEST_F(Selection, ConfirmingHandsTheVaultOverAndWritesTheSettings) {
    touch("Dropbox/Apps/1Password/1Password.agilekeychain");
    appear();
    table().selectRow(0);
    // click() does nothing on a disabled button, so the row has to be selected by now for the
    // vault to be handed over.
    button().click();
    EXPECT_EQ(m_root.vault(), m_controller->vaults()[0]);
    // Read back from the file through a Defaults of its own, so the values must have been written
    // out and not only set in memory.
    const Defaults written(QString::fromStdString(m_environment.settingsFile().string()));
    EXPECT_EQ(written.stringForKey("vaultPath"), m_environment.foundVaultPath());
    EXPECT_EQ(written.integerForKey("vaultHost"), 2);
}

// Again, what the first search found is not listed twice; what is new since then is added.
TEST_F(Selection, EveryAppearanceSearchesAgainAndListsEachFolderOnce) {
    touch("Dropbox/Apps/1Password/1Password.agilekeychain");
    appear();
    appear();
    EXPECT_EQ(table().model()->rowCount(), 1);
    EXPECT_EQ(m_controller->vaults()[0]->path(), m_environment.foundVaultPath());

    touch("Other/Apps/1Password/1Password.agilekeychain");
    touch(".dropbox");
    // Names Other in the home as a second Dropbox folder, so the next search covers
    // Other/Apps/1Password as well. The stream is a temporary that closes at the end of the
    // statement, which puts the whole text on disk before the scene looks.
    std::ofstream(m_environment.home() / ".dropbox/info.json")
        << R"({"business": {"path": ")" + (m_environment.home() / "Other").string() + R"("}})";
    appear();
    // One row kept from before plus one for the new folder; 3 would mean that the first folder was
    // listed again.
    EXPECT_EQ(table().model()->rowCount(), 2);
}

struct SearchCase {
    const char* name;
    std::vector<std::string> directories; // made below the home
    std::vector<std::string> files;       // made below the home, empty
    // Serves as the expected output and as the expected result: an empty line means that the vault
    // is found, and the test derives its row count, button and label checks from that.
    const char* line;                     // the failure's line, or "" when found
};

// Selection already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SelectionSearch : public Selection, public testing::WithParamInterface<SearchCase> {};

TEST_P(SelectionSearch, FindsExactlyTheVaultFolderName) {
    for (const auto& directory : GetParam().directories) {
        std::filesystem::create_directories(m_environment.home() / directory);
    }
    for (const auto& file : GetParam().files) {
        // Makes the folders above the file, so a case can list a file alone, as PlainFileOfTheName
        // does.
        std::filesystem::create_directories((m_environment.home() / file).parent_path());
        std::ofstream(m_environment.home() / file).put('x');
    }
    const std::string output = appear();
    EXPECT_EQ(output, GetParam().line);
    const bool found = std::string(GetParam().line).empty();
    ASSERT_EQ(m_controller->vaults().size(), found ? 1U : 0U);
    EXPECT_EQ(table().model()->rowCount(), found ? 1 : 0);
    if (found) {
        EXPECT_EQ(m_controller->vaults()[0]->path(), m_environment.foundVaultPath());
    }
    // Found: the row is selected at once; not found: the scene says where it looked.
    EXPECT_EQ(button().isEnabled(), found);
    // isVisibleTo asks whether the label would show if the scene's view did, so the answer does
    // not depend on the view being on screen.
    EXPECT_EQ(m_controller->emptyLabel()->isVisibleTo(m_controller->view()), !found);
}

// The lines tell three outcomes apart: the search folder cannot be listed, it lists but holds no
// entry of the name, or the entry is a plain file. The name must match in full and in case, so
// "1password.agilekeychain" does not count, and the ".bak" folder next to a real vault adds no
// second row.
INSTANTIATE_TEST_SUITE_P(
    , SelectionSearch,
    testing::Values(
        SearchCase{"NoDropbox", {}, {}, "vault search failed: MissingDropbox1PasswordDirectory\n"},
        SearchCase{"NoAppsFolder",
                   {"Dropbox/Photos"},
                   {},
                   "vault search failed: MissingDropbox1PasswordDirectory\n"},
        SearchCase{"SearchDirectoryIsAFile",
                   {"Dropbox/Apps"},
                   {"Dropbox/Apps/1Password"},
                   "vault search failed: MissingDropbox1PasswordDirectory\n"},
        SearchCase{"OnlyNamesThatDifferInCaseOrStem",
                   {"Dropbox/Apps/1Password/1password.agilekeychain",
                    "Dropbox/Apps/1Password/Other.agilekeychain"},
                   {},
                   "vault search failed: MissingKeychainFileInDirectory\n"},
        SearchCase{"EmptySearchDirectory",
                   {"Dropbox/Apps/1Password"},
                   {},
                   "vault search failed: MissingKeychainFileInDirectory\n"},
        SearchCase{"PlainFileOfTheName",
                   {},
                   {"Dropbox/Apps/1Password/1Password.agilekeychain"},
                   "vault search skipped: 1Password.agilekeychain is no folder\n"},
        SearchCase{"BesideOtherEntries",
                   {"Dropbox/Apps/1Password/1Password.agilekeychain",
                    "Dropbox/Apps/1Password/1Password.agilekeychain.bak"},
                   {"Dropbox/Apps/1Password/notes.txt"},
                   ""}),
    [](const testing::TestParamInfo<SearchCase>& param) { return param.param.name; });

TEST_F(Selection, UnreadableSearchDirectoryIsMissing) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every directory";
    }
    const auto directory = m_environment.home() / "Dropbox/Apps/1Password";
    // A vault is really there, so only the missing permission can make the search fail. It has to
    // be created before the permission is taken away.
    std::filesystem::create_directories(directory / "1Password.agilekeychain");
    std::filesystem::permissions(directory, std::filesystem::perms::none);
    const std::string output = appear();
    // Given back before the check, so that the folder can be listed and removed again whatever the
    // result.
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
    EXPECT_EQ(output, "vault search failed: MissingDropbox1PasswordDirectory\n");
}

} // namespace
