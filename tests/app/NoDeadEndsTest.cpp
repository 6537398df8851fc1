// What the window says in the states that used to say nothing, through the real storyboard: the
// unlock line and the selected text, "Choose a Vault…" after the choice was closed, the names in
// the title and the unlock scene, the detail's hint, Ctrl+O in the window, and the vault named on
// the command line.
#include "agilekeychain/Vault.h"
#include "app/ApplicationMain.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "app/VaultViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "discovery/VaultFolderChooser.h"
#include "discovery/VaultSelectionViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "tests/support/StdoutCapture.h"
#include "toolkit/Alert.h"
#include "toolkit/Defaults.h"
#include "toolkit/Storyboard.h"
#include "toolkit/TableView.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace {

using apptest::AppEnvironment;
using apptest::settle;

// Owns the main window of one test and closes it at the end of the scope. Scenes come and go with
// unlocking and switching, so the accessors look them up on each call and keep no pointers.
struct Window {
    std::unique_ptr<ViewController> controller;

    MainViewController& root() const { return dynamic_cast<MainViewController&>(*controller); }
    // Searches the direct children and gives the first of the type, or null. Null is a useful
    // answer: without a VaultViewController among the children, the browser is not up.
    template <class Child> Child* child() const {
        for (ViewController* each : root().childViewControllers()) {
            if (auto* found = dynamic_cast<Child*>(each)) {
                return found;
            }
        }
        return nullptr;
    }
    // Needs the unlock scene to be among the children, since the result is dereferenced without a
    // check. Use child() where it may be absent.
    AuthViewController& auth() const { return *child<AuthViewController>(); }
    // Null when nothing is presented, but also when something else is or when there is more than
    // one, so a non-null result means that the choice is the sole thing presented.
    VaultSelectionViewController* selection() const {
        const auto presented = root().presentedViewControllers();
        return presented.size() == 1 ? dynamic_cast<VaultSelectionViewController*>(presented[0])
                                     : nullptr;
    }
    QString title() const { return controller->view()->windowTitle(); }
};

// Settings and vaults have to be written before this call, since the window picks its vault as it
// opens. Leaving out the folder stands for a start without a vault on the command line.
Window open(const std::optional<std::string>& vaultFolder = std::nullopt) {
    testsupport::StdoutCapture quiet;
    Window window{ApplicationMain::makeMainWindow(mainStoryboard(), vaultFolder)};
    settle();
    return window;
}

// Selects what is in the field first, so the typed text replaces a password left from a failed
// attempt and is not appended to it. Whether it unlocked is for the caller to check.
void submit(const Window& window, const QString& password) {
    testsupport::StdoutCapture quiet;
    QLineEdit* field = window.auth().passwordField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, password);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
}

class NoDeadEnds : public testing::Test {
protected:
    // The dialog and the alert answers are static state shared by the whole test program. Without
    // the reset, the folder chosen in one test would answer the chooser in the next.
    void TearDown() override {
        VaultFolderChooser::resetDialog();
        Alert::answerNextAlerts(0);
    }

    // A vault of one login in the fixed Dropbox folder, remembered as a Dropbox vault.
    void rememberDropboxVault() {
        m_environment.writeVault("Dropbox/Apps/1Password/1Password.agilekeychain",
                                 apptest::smallVault({{{"title", "Mail"}}}));
        // The stored host 2 means Dropbox, which fits the folder the vault was written to.
        m_environment.writeSettingsFile("[General]\nvaultPath=" + m_environment.foundVaultPath() +
                                        "\nvaultHost=2\n");
    }

    // Writes the vault but leaves the settings alone, so a test still has to bring it in through
    // the settings, the folder dialog or the command line.
    std::string writeLocalVault(const std::string& relative) {
        return m_environment.writeVault(relative, apptest::smallVault()).string();
    }

    // As a member of the fixture it outlives the windows, which are locals of the tests.
    AppEnvironment m_environment;
};

TEST_F(NoDeadEnds, WrongPasswordSaysSoSelectsTheTextAndTypingClearsTheLine) {
    rememberDropboxVault();
    const Window window = open();
    QLabel& line = *window.auth().messageLabel();
    // isVisibleTo() asks whether the line would show if its window did, so the answer does not
    // depend on the window being on the screen.
    EXPECT_FALSE(line.isVisibleTo(window.controller->view()));
    submit(window, QStringLiteral("wrong password"));
    EXPECT_TRUE(line.isVisibleTo(window.controller->view()));
    EXPECT_EQ(line.text(), QStringLiteral("Wrong password."));
    QLineEdit& field = *window.auth().passwordField();
    EXPECT_EQ(field.selectedText(), QStringLiteral("wrong password"));
    // The next keystroke replaces the wrong text and clears the line.
    QTest::keyClicks(&field, QStringLiteral("r"));
    // The single letter proves that the selected text was replaced. The rest typed below completes
    // "right password", which could not unlock if any of the wrong text were left.
    EXPECT_EQ(field.text(), QStringLiteral("r"));
    EXPECT_FALSE(line.isVisibleTo(window.controller->view()));
    QTest::keyClicks(&field, QStringLiteral("ight password"));
    QTest::keyClick(&field, Qt::Key_Return);
    settle();
    EXPECT_TRUE(window.root().vault()->unlocked());
}

TEST_F(NoDeadEnds, KeyFileProblemsAreNamed) {
    rememberDropboxVault();
    // The file the window needs to check a password; the cases below remove or overwrite it.
    const std::string keys = m_environment.foundVaultPath() + "/data/default/encryptionKeys.js";
    // `contents` counts only when `present` is true.
    struct Case {
        const char* name;
        bool present;
        const char* contents;
        QString line;
    };
    const Case cases[] = {
        {"Missing", false, "",
         QStringLiteral("The vault's key file, data/default/encryptionKeys.js, is missing or "
                        "cannot be read.")},
        {"Damaged", true, "{not json",
         QStringLiteral("The vault's key file, data/default/encryptionKeys.js, is damaged or "
                        "holds no usable key.")},
    };
    // Opened once, while the key file is still intact. That the later changes are noticed shows
    // that the file is read at each attempt and not just on opening.
    const Window window = open();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Removes the intact file in the first round. In the second it is already gone, which
        // remove() does not treat as an error.
        std::filesystem::remove(keys);
        if (each.present) {
            // The temporary stream is closed at the end of this statement, so the contents are on
            // disk before the password is submitted.
            std::ofstream(keys) << each.contents;
        }
        // The password is the correct one, so the message can only be about the key file.
        submit(window, QStringLiteral("right password"));
        EXPECT_EQ(window.auth().messageLabel()->text(), each.line);
        EXPECT_FALSE(window.root().vault()->unlocked());
    }
}

TEST_F(NoDeadEnds, ClosingTheChoiceOffersItAgainInsteadOfAFieldThatCannotWork) {
    m_environment.writeVault("Dropbox/Apps/1Password/1Password.agilekeychain",
                             apptest::smallVault());
    // No settings were written, so the vault is found but not remembered, and the window asks.
    const Window window = open();
    ASSERT_NE(window.selection(), nullptr);
    QWidget* view = window.controller->view();
    QPushButton& choose = *window.auth().chooseVaultButton();
    EXPECT_FALSE(choose.isVisibleTo(view));
    // Escape closes the dialog without a choice.
    QTest::keyClick(window.selection()->tableView(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(window.selection(), nullptr);
    EXPECT_TRUE(choose.isVisibleTo(view));
    // With no vault chosen there is nothing a password could unlock, so the button takes the place
    // of the field.
    EXPECT_FALSE(window.auth().passwordField()->isVisibleTo(view));
    EXPECT_FALSE(choose.accessibleName().isEmpty());
    EXPECT_FALSE(choose.toolTip().isEmpty());

    // "Choose a Vault…" presents the choice again; choosing brings the field back.
    choose.click();
    settle();
    ASSERT_NE(window.selection(), nullptr);
    // Pressed without picking a row first, so the test also relies on the vault already being
    // selected in the list.
    window.selection()->selectButton()->click();
    settle();
    EXPECT_FALSE(choose.isVisibleTo(view));
    EXPECT_TRUE(window.auth().passwordField()->isVisibleTo(view));
    EXPECT_EQ(window.title(), QStringLiteral("Dropbox – Vorrel"));
}

TEST_F(NoDeadEnds, TheChoiceIsCentredOverTheWindow) {
    m_environment.writeVault("Dropbox/Apps/1Password/1Password.agilekeychain",
                             apptest::smallVault());
    const Window window = open();
    ASSERT_NE(window.selection(), nullptr);
    const QWidget* dialog = window.selection()->presentationWindow();
    // Both are top-level windows, so both centres are in screen coordinates. The distance checked
    // below is the sum of the two offsets: 6 across and 10 down makes 16 and passes.
    const QPoint offset =
        dialog->geometry().center() - window.controller->view()->geometry().center();
    // Within a few pixels (the frame the dialog gains is not known offscreen).
    EXPECT_LE(offset.manhattanLength(), 16);
}

TEST_F(NoDeadEnds, TitleUnlockSceneAndDetailNameWhatIsShown) {
    rememberDropboxVault();
    const Window window = open();
    EXPECT_EQ(window.title(), QStringLiteral("Dropbox – Vorrel"));
    QLabel& name = *window.auth().vaultNameLabel();
    EXPECT_TRUE(name.isVisibleTo(window.controller->view()));
    EXPECT_TRUE(name.text().contains(QStringLiteral("Dropbox")));
    // The label names the vault briefly; the full path is in the tool tip, which tells apart
    // vaults that share a name.
    EXPECT_EQ(name.toolTip(), QString::fromStdString(m_environment.foundVaultPath()));
    submit(window, QStringLiteral("right password"));
    auto* browser = window.child<VaultViewController>();
    ASSERT_NE(browser, nullptr);
    VaultItemDetailViewController& detail = *browser->vaultItemDetailViewController();
    ASSERT_NE(detail.placeholderLabel(), nullptr);
    EXPECT_EQ(detail.placeholderLabel()->text(), QStringLiteral("Select an item to see it"));
    EXPECT_TRUE(detail.placeholderLabel()->isVisible());
    // Shown directly through the detail, without a selection in the outline: the hint must give
    // way to the item however it got there.
    detail.showItem(window.root().vault()->listedItems().at(0));
    EXPECT_FALSE(detail.placeholderLabel()->isVisible());
}

TEST_F(NoDeadEnds, CtrlOInTheWindowSwitchesToAnotherVault) {
    rememberDropboxVault();
    const std::string other = writeLocalVault("Vaults/Family.agilekeychain");
    const Window window = open();
    // Unlocked first, so that the switch has an open browser to remove.
    submit(window, QStringLiteral("right password"));
    ASSERT_NE(window.child<VaultViewController>(), nullptr);
    // Holding the old vault keeps it alive through the switch. Were it freed, the new one could
    // land at the same address and the comparison below would mislead.
    const std::shared_ptr<VaultReader> first = window.root().vault();

    // Captures the path by value, because the stub stays installed until TearDown, after the
    // locals of this test are gone.
    VaultFolderChooser::setDialog([other](QWidget*) { return QString::fromStdString(other); });
    QAction* action =
        window.controller->view()->findChild<QAction*>(QStringLiteral("openOtherVaultAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    action->trigger();
    settle();
    EXPECT_EQ(window.child<VaultViewController>(), nullptr);
    EXPECT_TRUE(window.root().authContainerView()->isVisible());
    ASSERT_NE(window.root().vault(), first);
    EXPECT_EQ(window.root().vault()->path(), other);
    // Both vaults open with the same password, yet the second starts locked: being unlocked does
    // not carry over, nor does the text in the field.
    EXPECT_FALSE(window.root().vault()->unlocked());
    EXPECT_EQ(window.title(), QStringLiteral("Family – Vorrel"));
    EXPECT_EQ(window.auth().passwordField()->text(), QString());
    // Read afresh from the settings file, so it shows what was really written. 3 is the stored
    // value for a local folder.
    const Defaults written(QString::fromStdString(m_environment.settingsFile().string()));
    EXPECT_EQ(written.integerForKey("vaultHost"), 3);

    submit(window, QStringLiteral("right password"));
    EXPECT_TRUE(window.root().vault()->unlocked());
    EXPECT_NE(window.child<VaultViewController>(), nullptr);
}

TEST_F(NoDeadEnds, RememberedLocalFolderOpensAgainAndOldValuesKeepTheirMeaning) {
    const std::string local = writeLocalVault("Vaults/Family.agilekeychain");
    // The same folder is opened with all three stored hosts, so the host is the one thing that
    // varies. It decides host() and nothing in the title, which is Family in each round.
    for (const auto& [host, expected] :
         {std::pair{3, Vault::Host::LocalFolder}, std::pair{2, Vault::Host::Dropbox},
          std::pair{1, Vault::Host::iCloud}}) {
        // Rewritten before each opening. The window of the round before is already closed, as it
        // is local to the loop.
        m_environment.writeSettingsFile("[General]\nvaultPath=" + local +
                                        "\nvaultHost=" + std::to_string(host) + "\n");
        const Window window = open();
        EXPECT_EQ(window.selection(), nullptr) << host;
        ASSERT_NE(window.root().vault(), nullptr) << host;
        EXPECT_EQ(window.root().vault()->host(), expected) << host;
        EXPECT_EQ(window.title(), QStringLiteral("Family – Vorrel")) << host;
    }
}

TEST_F(NoDeadEnds, CommandLineOpensTheNamedVaultAndRefusesWhatIsNone) {
    rememberDropboxVault();
    const std::string local = writeLocalVault("Vaults/Family.agilekeychain");
    const QString program = QStringLiteral("vorrel");
    // The first argument is the program's own name and is not taken for a vault.
    EXPECT_EQ(ApplicationMain::vaultFolderFromArguments({program}), std::nullopt);
    // The trailing slash, which shells add when completing a folder name, is dropped, so the path
    // equals the one without it.
    EXPECT_EQ(
        ApplicationMain::vaultFolderFromArguments({program, QString::fromStdString(local + "/")}),
        local);
    QString refusal;
    // This folder exists, as the vault was written inside it, but its name has neither ending. The
    // result is the same as with no argument, so the text in `refusal` is what tells the two
    // apart.
    EXPECT_EQ(
        ApplicationMain::vaultFolderFromArguments(
            {program, QString::fromStdString(m_environment.home().string() + "/Vaults")}, &refusal),
        std::nullopt);
    EXPECT_EQ(refusal, QStringLiteral("“Vaults” is not a vault: a vault folder's name ends in "
                                      ".agilekeychain or .opvault."));

    // The named vault wins over the remembered one, and is remembered in its place.
    const Window window = open(local);
    // The named vault needs no choice, and nothing is presented over the window.
    EXPECT_EQ(window.selection(), nullptr);
    ASSERT_NE(window.root().vault(), nullptr);
    EXPECT_EQ(window.root().vault()->path(), local);
    EXPECT_EQ(window.root().vault()->host(), Vault::Host::LocalFolder);
    EXPECT_EQ(window.title(), QStringLiteral("Family – Vorrel"));
    const Defaults written(QString::fromStdString(m_environment.settingsFile().string()));
    // The settings held the Dropbox path and host 2 before. Path and host must change together, or
    // the next start would open this folder under the wrong host.
    EXPECT_EQ(written.stringForKey("vaultPath"), local);
    EXPECT_EQ(written.integerForKey("vaultHost"), 3);
}

} // namespace
