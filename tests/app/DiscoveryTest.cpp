// Where "Choose a Vault" looks beyond the fixed Dropbox folder (the folders that
// ~/.dropbox/info.json records), the names of its rows, what it says when it finds nothing, and
// "Open Other Vault…" with folders that are and are not vaults, through the real storyboard.
#include "agilekeychain/Vault.h"
#include "app/ApplicationMain.h"
#include "app/MainViewController.h"
#include "discovery/VaultFolderChooser.h"
#include "discovery/VaultName.h"
#include "discovery/VaultNameDisambiguator.h"
#include "discovery/VaultSelectionViewController.h"
#include "tests/app/AppEnvironment.h"
#include "tests/app/SelectionSceneTest.h"
#include "toolkit/Alert.h"
#include "toolkit/Defaults.h"
#include "toolkit/TableCellView.h"
#include "toolkit/TableView.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace {

using apptest::AppEnvironment;

// Each test lays out folders and info.json under the environment's home first, and then calls
// appear(), whose returned text is compared with the messages the search is expected to give. What
// was found is read from m_controller, and what "Open Other Vault…" handed over from m_root. A
// test that searches again resets m_controller before the next appear(), so that nothing of the
// earlier scene is carried along.
class Discovery : public apptest::SelectionSceneTest {
protected:
    // The chosen dialog and the prepared alert answers are set through static calls, not on an
    // object of the fixture, so they would carry over into the next test if they were not put back
    // here.
    void TearDown() override {
        VaultFolderChooser::resetDialog();
        Alert::answerNextAlerts(0);
    }

    // The environment's own home folder, so a test can write a .dropbox folder without touching
    // the user's.
    std::string home() const { return m_environment.home().string(); }

    // Creates missing parents too, and an existing folder is no error, so tests may call it for
    // overlapping paths.
    void makeDirectory(const std::string& path) const { std::filesystem::create_directories(path); }

    // Writes the contents as they are, so a test can also pass damaged JSON. An earlier info.json
    // is replaced, not added to.
    void writeInfo(const std::string& contents) const {
        // An ofstream creates the file but not its folder, so the folder has to come first.
        makeDirectory(home() + "/.dropbox");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a following appear().
        std::ofstream(home() + "/.dropbox/info.json") << contents;
    }

    // The rows' texts, top to bottom.
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        TableView& table = *m_controller->tableView();
        for (int row = 0; row < table.model()->rowCount(); ++row) {
            // A row without a cell becomes an empty string, so it shows up as a difference in the
            // comparison and the rows after it keep their places. A cell's text is the name, a
            // line break and the path.
            const TableCellView* cell =
                table.cellAt(row, VaultSelectionViewController::keychainTableColumn);
            texts.push_back(cell != nullptr ? cell->text().toStdString() : "");
        }
        return texts;
    }

    // Makes a vault folder with its key file at `path`.
    std::string vaultFolder(const std::string& path) const {
        // Creating the deepest folder creates the vault folder itself as well. The key file holds
        // only "{}": the tests that open such a folder expect it to be accepted while still
        // locked.
        makeDirectory(path + "/data/default");
        std::ofstream(path + "/data/default/encryptionKeys.js") << "{}";
        return path;
    }

    // Found by its object name in the loaded view, so the storyboard and the tests have to agree
    // on "openOtherButton".
    QPushButton& openOtherButton() const {
        return *m_controller->view()->findChild<QPushButton*>(QStringLiteral("openOtherButton"));
    }
};

TEST_F(Discovery, ListsTheVaultsOfThePersonalAndBusinessFoldersOfInfoJson) {
    const std::string personal = home() + "/Dropbox (Personal)";
    const std::string business = home() + "/Dropbox (Acme)";
    makeDirectory(home() + "/Dropbox/Apps/1Password/1Password.agilekeychain");
    makeDirectory(personal + "/Apps/1Password/1Password.agilekeychain");
    makeDirectory(business + "/Apps/1Password/1Password.agilekeychain");
    // The JSON is pieced together from raw strings, each ending at its )" so that a path can be
    // put between the quotes.
    writeInfo(R"({"personal": {"path": ")" + personal + R"(", "host": 1, "is_team": false},
                 "business": {"path": ")" +
              business + R"(", "host": 2, "is_team": true}})");
    // An empty text means that none of the three folders gave rise to a message.
    EXPECT_EQ(appear(), "");
    // An ASSERT, as the checks that follow make sense only with all three vaults there.
    ASSERT_EQ(m_controller->vaults().size(), 3U);
    for (const auto& vault : m_controller->vaults()) {
        EXPECT_EQ(vault->host(), Vault::Host::Dropbox);
    }
    // The third row shows that a business folder is named by its key in info.json, "Dropbox
    // (business)", and not by the "(Acme)" of the folder. That name is already distinct, so it
    // stays as it is.
    const std::string tail = "/Apps/1Password/1Password.agilekeychain";
    // Two vaults called "Dropbox": each named by its Dropbox folder instead.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Dropbox\n" + home() + "/Dropbox" + tail,
                                                "Dropbox (Personal)\n" + personal + tail,
                                                "Dropbox (business)\n" + business + tail}));
    // The first row is selected without a click.
    EXPECT_EQ(m_controller->tableView()->selectedRow(), 0);
    EXPECT_FALSE(m_controller->emptyLabel()->isVisibleTo(m_controller->view()));
}

// The fixed folder and the personal entry give the same path, character for character: two
// sources, one row.
TEST_F(Discovery, InfoJsonNamingTheFixedFolderListsItOnce) {
    makeDirectory(home() + "/Dropbox/Apps/1Password/1Password.agilekeychain");
    writeInfo(R"({"personal": {"path": ")" + home() + R"(/Dropbox"}})");
    EXPECT_EQ(appear(), "");
    EXPECT_EQ(m_controller->vaults().size(), 1U);
}

// The fixed folder, then info.json naming it with a trailing slash, and through a link: one row.
// Then, from a fresh scene, through "..": one row again.
TEST_F(Discovery, TheSameFolderSpelledOtherwiseIsListedOnce) {
    makeDirectory(home() + "/Dropbox/Apps/1Password/1Password.agilekeychain");
    // The folder "sub" must exist, because the file system resolves "sub/../Dropbox" only if it
    // can step into "sub" first.
    makeDirectory(home() + "/sub");
    std::filesystem::create_directory_symlink(home() + "/Dropbox", home() + "/Link");
    // Together with the fixed folder this makes three spellings of one place: the plain path, the
    // path with "//" at its end, and the link.
    writeInfo(R"({"personal": {"path": ")" + home() + R"(/Dropbox//"},
                 "business": {"path": ")" +
              home() + R"(/Link"}})");
    EXPECT_EQ(appear(), "");
    ASSERT_EQ(m_controller->vaults().size(), 1U);
    // The kept path is the fixed folder's, without the doubled slash or the link's name.
    EXPECT_EQ(m_controller->vaults()[0]->path(),
              home() + "/Dropbox/Apps/1Password/1Password.agilekeychain")
        << "the first spelling found is the one kept";

    // Drops the first scene, so the single row counted below can't be left over from it.
    m_controller.reset();
    writeInfo(R"({"personal": {"path": ")" + home() + R"(/sub/../Dropbox"}})");
    EXPECT_EQ(appear(), "");
    EXPECT_EQ(m_controller->vaults().size(), 1U);
}

// Entries of the vault's name that are no folder: a FIFO, a link to a device, a link to nowhere.
TEST_F(Discovery, OnlyFoldersAreListed) {
    const std::string tail = "/Apps/1Password/1Password.agilekeychain";
    makeDirectory(home() + "/Dropbox/Apps/1Password");
    // Opening a FIFO for reading waits until someone writes to it, so a search that opened the
    // entry instead of asking for its type could hang here.
    ASSERT_EQ(::mkfifo((home() + "/Dropbox" + tail).c_str(), 0600), 0);
    makeDirectory(home() + "/Device/Apps/1Password");
    // Reading /dev/zero never reaches an end, so this entry too has to be turned down by its type.
    std::filesystem::create_symlink("/dev/zero", home() + "/Device" + tail);
    makeDirectory(home() + "/Nowhere/Apps/1Password");
    // The link itself exists but its target doesn't. It is still reported as skipped, not passed
    // over in silence.
    std::filesystem::create_symlink(home() + "/absent", home() + "/Nowhere" + tail);
    writeInfo(R"({"personal": {"path": ")" + home() + R"(/Device"},
                 "business": {"path": ")" +
              home() + R"(/Nowhere"}})");
    const std::string skipped = "vault search skipped: 1Password.agilekeychain is no folder\n";
    // One message for each entry, three in all: the fixed folder's, the personal one's and the
    // business one's. The parent folders exist, so no "failed" message is expected.
    EXPECT_EQ(appear(), skipped + skipped + skipped);
    EXPECT_TRUE(m_controller->vaults().empty());
    EXPECT_TRUE(m_controller->emptyLabel()->isVisibleTo(m_controller->view()));
}

TEST_F(Discovery, OneRowPerVaultHoweverInfoJsonSpellsItsFolder) {
    makeDirectory(home() + "/Dropbox/Apps/1Password/1Password.agilekeychain");
    // Needed for the spelling "Other/../Dropbox", which resolves only if "Other" is there.
    makeDirectory(home() + "/Other");
    std::filesystem::create_directory_symlink(home() + "/Dropbox", home() + "/Linked");
    // Each spelling gets a scene of its own, so a failure points to the one at fault, which the
    // message prints.
    for (const std::string& spelled :
         {home() + "/Dropbox/", home() + "/Dropbox//", home() + "/Other/../Dropbox",
          home() + "/./Dropbox", home() + "/Linked"}) {
        writeInfo(R"({"personal": {"path": ")" + spelled + R"("}})");
        // Without this the second round would look at the scene the first one filled.
        m_controller.reset();
        EXPECT_EQ(appear(), "") << spelled;
        EXPECT_EQ(m_controller->vaults().size(), 1U) << spelled;
    }
}

// Works on names and paths alone, without a scene. A name that occurs once is kept. Names that
// clash are replaced by the folder holding the vault, and if those clash too, the folder's path is
// added: "/a/Dropbox" and "/b/Dropbox" would both be "Dropbox", so they become "Dropbox
// (/a/Dropbox)" and "Dropbox (/b/Dropbox)".
TEST(VaultNameDisambiguator, NamesVaultsOfOneNameByTheirFolders) {
    using VaultNameDisambiguator::Named;
    const std::string tail = "/Apps/1Password/1Password.agilekeychain";
    struct Case {
        std::vector<Named> vaults;
        // The expected names, in the order of the vaults: the result is matched to its input by
        // position.
        std::vector<std::string> names;
    };
    // The fourth case ends one path in a slash, which must not count as an empty folder name: the
    // result is still "y". The last case gives no vaults and expects no names.
    for (const Case& tested : {
             Case{{{"Dropbox", "/h/Dropbox" + tail}, {"Family", "/b/Family.agilekeychain"}},
                  {"Dropbox", "Family"}},
             Case{{{"Dropbox", "/h/Dropbox" + tail}, {"Dropbox", "/h/Dropbox (Personal)" + tail}},
                  {"Dropbox", "Dropbox (Personal)"}},
             // The same folder name in two places: the whole path tells them apart.
             Case{{{"Dropbox", "/a/Dropbox" + tail}, {"Dropbox", "/b/Dropbox" + tail}},
                  {"Dropbox (/a/Dropbox)", "Dropbox (/b/Dropbox)"}},
             Case{{{"Family", "/x/Family.agilekeychain"}, {"Family", "/y/Family.agilekeychain/"}},
                  {"x", "y"}},
             Case{{}, {}},
         }) {
        EXPECT_EQ(VaultNameDisambiguator::distinctNames(tested.vaults), tested.names);
    }
}

TEST_F(Discovery, DamagedOrMissingInfoJsonIsSkipped) {
    // A real vault lies here, so a reader that made do with the cut-off JSON or with the wrong key
    // "route" would find it and fail the test.
    const std::string elsewhere = home() + "/Elsewhere";
    makeDirectory(elsewhere + "/Apps/1Password/1Password.agilekeychain");
    const std::string cases[] = {
        "",
        "not json",
        R"({"personal": {"path": ")" + elsewhere,
        R"(["personal"])",
        R"({"personal": "path"})",
        R"({"personal": {"path": 7}, "business": {"path": ""}})",
        R"({"personal": {"route": ")" + elsewhere + R"("}})",
    };
    for (const std::string& contents : cases) {
        m_controller.reset();
        writeInfo(contents);
        // Exactly one message, and it is for the fixed folder, which this test never creates. The
        // damaged file adds no line of its own.
        EXPECT_EQ(appear(), "vault search failed: MissingDropbox1PasswordDirectory\n") << contents;
        EXPECT_TRUE(m_controller->vaults().empty()) << contents;
    }
    // A directory in place of the file.
    std::filesystem::remove(home() + "/.dropbox/info.json");
    makeDirectory(home() + "/.dropbox/info.json");
    m_controller.reset();
    // Only the empty list is checked for this case, not the message.
    appear();
    EXPECT_TRUE(m_controller->vaults().empty());
}

TEST_F(Discovery, NothingFoundSaysWhereItLookedAndOffersOpenOtherVault) {
    const std::string business = home() + "/Work Dropbox";
    // The business folder is named here but never created, so both places come up empty.
    writeInfo(R"({"business": {"path": ")" + business + R"("}})");
    // The fixed folder's message names no place, while the one for a folder from info.json ends in
    // its path.
    EXPECT_EQ(appear(), "vault search failed: MissingDropbox1PasswordDirectory\n"
                        "vault search failed: MissingDropbox1PasswordDirectory in " +
                            business + "\n");
    const QLabel& empty = *m_controller->emptyLabel();
    EXPECT_TRUE(empty.isVisibleTo(m_controller->view()));
    // The label names the full folder searched, with "/Apps/1Password" added to each Dropbox
    // folder.
    EXPECT_TRUE(empty.text().contains(QString::fromStdString(home() + "/Dropbox/Apps/1Password")));
    EXPECT_TRUE(empty.text().contains(QString::fromStdString(business + "/Apps/1Password")));
    EXPECT_TRUE(empty.text().contains(QStringLiteral("Open Other Vault")));
    // Opening another vault needs no row, but selecting one does, so only the first button is
    // enabled.
    EXPECT_TRUE(openOtherButton().isEnabled());
    EXPECT_FALSE(m_controller->selectButton()->isEnabled());
}

TEST_F(Discovery, OpenOtherVaultHandsAGoodFolderOverAsALocalFolder) {
    // Lies outside any Dropbox folder, which is why the host below is LocalFolder.
    const std::string folder = vaultFolder(home() + "/Vaults/Family.agilekeychain");
    // The dialog's answer ends in a slash, and the path that reaches the vault and the settings
    // must not.
    VaultFolderChooser::setDialog(
        [folder](QWidget*) { return QString::fromStdString(folder + "/"); });
    appear();
    openOtherButton().click();
    // An ASSERT, because the next lines dereference the vault.
    ASSERT_NE(m_root.vault(), nullptr);
    EXPECT_EQ(m_root.vault()->path(), folder);
    EXPECT_EQ(m_root.vault()->host(), Vault::Host::LocalFolder);
    EXPECT_FALSE(m_root.vault()->unlocked());
    // Reads the settings file through a Defaults object of its own, so the check is on what was
    // written and not on values held in memory.
    const Defaults written(QString::fromStdString(m_environment.settingsFile().string()));
    EXPECT_EQ(written.stringForKey("vaultPath"), folder);
    // The number under which LocalFolder is stored. Settings files already written depend on it,
    // so it can't be renumbered freely.
    EXPECT_EQ(written.integerForKey("vaultHost"), 3);
}

TEST_F(Discovery, OpenOtherVaultInsideADropboxFolderKeepsTheDropboxHost) {
    // Lies under ~/Dropbox but not in Apps/1Password. The host follows from where the chosen
    // folder lies, not from how it was opened.
    const std::string folder = vaultFolder(home() + "/Dropbox/Shared/Team.agilekeychain");
    VaultFolderChooser::setDialog([folder](QWidget*) { return QString::fromStdString(folder); });
    appear();
    openOtherButton().click();
    ASSERT_NE(m_root.vault(), nullptr);
    EXPECT_EQ(m_root.vault()->host(), Vault::Host::Dropbox);
}

TEST_F(Discovery, OpenOtherVaultRefusesWhatIsNoVaultBeforeRememberingIt) {
    // Each folder breaks one rule only: this one has the right suffix but no key file, the next
    // has the key file but the wrong name. So each message can be tied to its own check.
    const std::string noKeys = home() + "/Empty.agilekeychain";
    makeDirectory(noKeys + "/data/default");
    const std::string wrongName = vaultFolder(home() + "/Photos");
    struct Case {
        std::string folder;
        QString says;
    };
    const Case cases[] = {
        {noKeys, QStringLiteral("“Empty.agilekeychain” is not a usable vault: it has no "
                                "data/default/encryptionKeys.js.")},
        {wrongName, QStringLiteral("“Photos” is not a vault: a vault folder's name ends in "
                                   ".agilekeychain or .opvault.")},
    };
    appear();
    for (const Case& each : cases) {
        VaultFolderChooser::setDialog(
            [folder = each.folder](QWidget*) { return QString::fromStdString(folder); });
        // Has to be set before the click, since the alert comes up while the click is being
        // handled.
        Alert::answerNextAlerts(1);
        openOtherButton().click();
        // The list must hold this one text, so a second alert would fail the test too.
        EXPECT_EQ(Alert::takeAnsweredTexts(), QStringList{each.says});
        EXPECT_EQ(m_root.vault(), nullptr);
    }
    // Cancelling the dialog says nothing and changes nothing.
    VaultFolderChooser::setDialog([](QWidget*) { return QString(); });
    Alert::answerNextAlerts(1);
    openOtherButton().click();
    EXPECT_TRUE(Alert::takeAnsweredTexts().isEmpty());
    EXPECT_EQ(m_root.vault(), nullptr);
    // After two refusals and a cancel there is no settings file at all: a folder is remembered
    // only once it has been accepted.
    EXPECT_FALSE(std::filesystem::exists(m_environment.settingsFile()));
}

TEST(VaultName, NamesTheFolderOrWhereTheGenericOneLies) {
    AppEnvironment environment;
    const std::string home = environment.home().string();
    std::filesystem::create_directories(home + "/.dropbox");
    // The second raw string uses the delimiter x because its text contains )" after "Acme", which
    // would end a plain raw string too early.
    std::ofstream(home + "/.dropbox/info.json")
        << R"({"business": {"path": ")" + home + R"x(/Dropbox (Acme)"}})x";
    struct Case {
        std::string path;
        Vault::Host host;
        std::string name;
    };
    // The suffix is dropped, with or without a slash at the end, and "plain" stays whole. The
    // generic "1Password" gives way to the Dropbox folder or, elsewhere, to the folder around it:
    // "/media/usb/Backup/1Password.agilekeychain" becomes "Backup". With no folder above it,
    // "1Password" is all that is left. The test creates none of these folders, so the names come
    // from the paths.
    const Case cases[] = {
        {"/v/Family.agilekeychain", Vault::Host::LocalFolder, "Family"},
        {"/v/Family.agilekeychain/", Vault::Host::LocalFolder, "Family"},
        {"/v/Ünïcode.agilekeychain", Vault::Host::Dropbox, "Ünïcode"},
        {"/v/plain", Vault::Host::LocalFolder, "plain"},
        {home + "/Dropbox/Apps/1Password/1Password.agilekeychain", Vault::Host::Dropbox, "Dropbox"},
        {home + "/Dropbox (Acme)/Apps/1Password/1Password.agilekeychain", Vault::Host::Dropbox,
         "Dropbox (business)"},
        {"/media/usb/Backup/1Password.agilekeychain", Vault::Host::LocalFolder, "Backup"},
        {"/1Password.agilekeychain", Vault::Host::LocalFolder, "1Password"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(VaultName::of(each.path, each.host, home), each.name) << each.path;
    }
}

TEST_F(Discovery, OpVaultsAreFoundInApps1PasswordAndAtTheTopOfEachDropboxFolder) {
    const std::string business = home() + "/Dropbox (Acme)";
    // Makes a folder with the default/profile.js that marks an OPVault, whatever its suffix, so it
    // also serves for the folder that must not be listed.
    const auto opVault = [this](const std::string& path) {
        makeDirectory(path + "/default");
        std::ofstream(path + "/default/profile.js") << "var profile={};";
        return path;
    };
    makeDirectory(home() + "/Dropbox/Apps/1Password/1Password.agilekeychain");
    // Zeta is made before Alpha, so their order in the rows can't come from the order of creation.
    opVault(home() + "/Dropbox/Zeta.opvault");
    opVault(home() + "/Dropbox/Apps/1Password/Family.opvault");
    opVault(home() + "/Dropbox/Alpha.opvault");
    opVault(business + "/Team.opvault");
    // Not vaults: no profile, another suffix, deeper down.
    makeDirectory(home() + "/Dropbox/Empty.opvault/default");
    opVault(home() + "/Dropbox/Other.vault");
    opVault(home() + "/Dropbox/Shared/Deep.opvault");
    writeInfo(R"({"business": {"path": ")" + business + R"("}})");
    appear();
    // Within a Dropbox folder the vaults of Apps/1Password come first, then those at its top by
    // name. The business folder's vault follows after all of the fixed folder's.
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "Dropbox\n" + home() + "/Dropbox/Apps/1Password/1Password.agilekeychain",
                          "Family\n" + home() + "/Dropbox/Apps/1Password/Family.opvault",
                          "Alpha\n" + home() + "/Dropbox/Alpha.opvault",
                          "Zeta\n" + home() + "/Dropbox/Zeta.opvault",
                          "Team\n" + business + "/Team.opvault"}));
    for (const auto& vault : m_controller->vaults()) {
        EXPECT_EQ(vault->host(), Vault::Host::Dropbox);
    }
    // Row 1 is Family.opvault. Its key file differs from an agile keychain's, which shows that the
    // kind of vault was told apart.
    EXPECT_EQ(m_controller->vaults()[1]->keyFileName(), "default/profile.js") << "an OPVault";
}

TEST_F(Discovery, OpenOtherVaultTakesAnOpVaultAndNamesWhatOneLacks) {
    const std::string good = home() + "/Vaults/Family.opvault";
    makeDirectory(good + "/default");
    std::ofstream(good + "/default/profile.js") << "var profile={};";
    const std::string empty = home() + "/Vaults/Empty.opvault";
    // The suffix is right but default/profile.js is missing, and the refusal names the file this
    // kind of vault needs.
    makeDirectory(empty);
    appear();
    VaultFolderChooser::setDialog([empty](QWidget*) { return QString::fromStdString(empty); });
    Alert::answerNextAlerts(1);
    openOtherButton().click();
    EXPECT_EQ(Alert::takeAnsweredTexts(),
              QStringList{QStringLiteral(
                  "“Empty.opvault” is not a usable vault: it has no default/profile.js.")});
    EXPECT_EQ(m_root.vault(), nullptr);
    // No alert answer is prepared this time, as a good folder is taken without one. The earlier
    // refusal doesn't stop a second try in the same scene.
    VaultFolderChooser::setDialog([good](QWidget*) { return QString::fromStdString(good); });
    openOtherButton().click();
    ASSERT_NE(m_root.vault(), nullptr);
    EXPECT_EQ(m_root.vault()->path(), good);
    EXPECT_EQ(m_root.vault()->keyFileName(), "default/profile.js");
    EXPECT_EQ(m_root.vault()->host(), Vault::Host::LocalFolder);

    // `vorrel PATH` takes the same folders and refuses the same ones.
    const QString program = QStringLiteral("vorrel");
    // The first entry of the list is the program's own name, so the folder is the second.
    EXPECT_EQ(ApplicationMain::vaultFolderFromArguments({program, QString::fromStdString(good)}),
              good);
    QString refusal;
    // A refusal gives no path, and the reason comes through the second parameter, in the same
    // words as the alert above.
    EXPECT_EQ(ApplicationMain::vaultFolderFromArguments({program, QString::fromStdString(empty)},
                                                        &refusal),
              std::nullopt);
    EXPECT_EQ(refusal, QStringLiteral(
                           "“Empty.opvault” is not a usable vault: it has no default/profile.js."));
}

} // namespace
