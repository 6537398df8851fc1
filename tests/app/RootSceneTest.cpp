// The root scene through the real storyboard: what a launch shows for the settings it finds,
// remembering the chosen vault, and unlocking.
#include "agilekeychain/Vault.h"
#include "app/ApplicationMain.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "tests/support/StdoutCapture.h"
#include "toolkit/Defaults.h"
#include "toolkit/OutlineView.h"
#include "toolkit/Storyboard.h"
#include "toolkit/TableView.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using apptest::AppEnvironment;
using apptest::settle;

// Hits may overlap, because each search restarts one character after the last hit: "aa" is found
// twice in "aaa". An empty part would match at every position and once more at the end, so "abc"
// would give 4.
int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// The launched application's window and its controllers.
struct Launch {
    // Owns the controller that root() refers to, so a reference from root() must not outlive this
    // Launch. Moving a Launch, as the unlock fixture does, moves only the pointer and leaves the
    // controller where it is.
    std::unique_ptr<ViewController> window;
    std::string output; // standard output during the launch

    // The cast is to a reference, so a controller of another type throws std::bad_cast and fails
    // the test at once. The window must be set: a default-made Launch holds null, and calling this
    // or any accessor below on it is undefined.
    MainViewController& root() const { return dynamic_cast<MainViewController&>(*window); }

    // Searches the root's direct children by type on each call, so the answer follows embeds that
    // happen after the launch. Null means that no unlock scene is embedded.
    AuthViewController* auth() const {
        for (ViewController* child : root().childViewControllers()) {
            if (auto* found = dynamic_cast<AuthViewController*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // Null until a browser is embedded, which the unlock tests use as the sign that nothing has
    // opened yet. The loop does not stop at a hit: with several browsers the last child would win,
    // whereas auth() takes the first.
    VaultViewController* browser() const {
        VaultViewController* result = nullptr;
        for (ViewController* child : root().childViewControllers()) {
            if (auto* found = dynamic_cast<VaultViewController*>(child)) {
                result = found;
            }
        }
        return result;
    }
    // Null covers three cases: nothing is presented, several scenes are, or the single one has
    // another type. A non-null result therefore also proves that exactly one scene is presented.
    VaultSelectionViewController* selection() const {
        const auto presented = root().presentedViewControllers();
        return presented.size() == 1 ? dynamic_cast<VaultSelectionViewController*>(presented[0])
                                     : nullptr;
    }
};

// Settings and vault folders have to be in place before this call, since they decide which scene
// comes up. The capture starts before the window is made, because the segue lines are written
// while the root loads, and ends after settle() so that output from pending work is included.
Launch launch() {
    testsupport::StdoutCapture capture;
    Launch result;
    result.window = ApplicationMain::makeMainWindow(mainStoryboard());
    settle();
    result.output = capture.release();
    return result;
}

// Types into the focused password field and presses Return, as the user would.
std::string submitPassword(const Launch& launched, const QString& password) {
    testsupport::StdoutCapture capture;
    // The result of auth() is used unchecked, so callers must know that the unlock scene is there;
    // the unlock fixture asserts it in SetUp().
    QLineEdit* field = launched.auth()->passwordField();
    // A refused password stays in the field. Without clearing, a second attempt would submit
    // "wrong passwordwrong password".
    field->clear();
    QTest::keyClicks(field, password);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    return capture.release();
}

// Comparing with an empty list, instead of asking whether the result is empty, makes a failure
// print the wiring errors themselves.
TEST(RootScene, StoryboardIsSound) {
    EXPECT_EQ(mainStoryboard().wiringErrors(), std::vector<std::string>{});
}

TEST(RootScene, WindowIsTitledSizedAndQuitsWithCtrlQ) {
    AppEnvironment environment;
    const Launch launched = launch();
    QWidget* window = launched.window->view();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorrel"));
    EXPECT_GE(window->width(), 800);
    EXPECT_GE(window->height(), 500);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.vorrel.Vorrel"));
    bool quits = false;
    for (QAction* action : window->actions()) {
        // One matching action is enough, whatever its place in the list: once true, the flag stays
        // true.
        quits = quits || action->shortcut() == QKeySequence(QKeySequence::Quit);
    }
    EXPECT_TRUE(quits);
}

// The home is left without settings and without a vault, so the launch has nothing to remember and
// nothing to find. The unlock scene is embedded all the same and waits under the dialog while the
// root's vault is still null.
TEST(RootScene, FirstLaunchPresentsTheSelectionScene) {
    AppEnvironment environment;
    const Launch launched = launch();
    ASSERT_NE(launched.selection(), nullptr);
    EXPECT_EQ(launched.selection()->mainViewController(), &launched.root());
    EXPECT_TRUE(launched.selection()->view()->isVisible());
    // A dialog over the main window that blocks it until the vault is picked.
    QWidget* dialog = launched.selection()->presentationWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), launched.window->view());
    EXPECT_EQ(launched.root().vault(), nullptr);
    EXPECT_NE(launched.auth(), nullptr);
    EXPECT_EQ(launched.auth()->mainViewController(), &launched.root());
    // The unlock scene is embedded while the root loads, then the selection is presented; no
    // Dropbox folder here, so the search's line names why nothing is listed.
    EXPECT_EQ(launched.output, "segue with identifier Optional(\"authEmbed\") triggered\n"
                               "segue with identifier Optional(\"vaultSelect\") triggered\n"
                               "vault search failed: MissingDropbox1PasswordDirectory\n");
    // Showing the selection scene must not write settings; the file appears only once a vault has
    // been confirmed.
    EXPECT_FALSE(std::filesystem::exists(environment.settingsFile()));
}

// Follows the choice from the search to disk: the found row is selected, the click closes the
// dialog and gives the root its vault, and the settings file then names that vault.
TEST(RootScene, ConfirmingTheFoundVaultRemembersIt) {
    AppEnvironment environment;
    environment.writeVault("Dropbox/Apps/1Password/1Password.agilekeychain", apptest::smallVault());
    const Launch launched = launch();
    VaultSelectionViewController* selection = launched.selection();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->tableView()->model()->rowCount(), 1);
    // The first row is selected as the scene appears.
    EXPECT_EQ(selection->tableView()->selectedRow(), 0);
    ASSERT_TRUE(selection->selectButton()->isEnabled());
    QTest::mouseClick(selection->selectButton(), Qt::LeftButton);
    settle();

    EXPECT_TRUE(launched.root().presentedViewControllers().isEmpty());
    ASSERT_NE(launched.root().vault(), nullptr);
    EXPECT_EQ(launched.root().vault()->path(), environment.foundVaultPath());
    EXPECT_EQ(launched.root().vault()->host(), Vault::Host::Dropbox);
    // Picking a vault only names it; the password is still to come.
    EXPECT_FALSE(launched.root().vault()->unlocked());

    // A second Defaults opened on the file reads what reached the disk, so a value kept only in
    // the application's memory would fail here.
    const Defaults written(QString::fromStdString(environment.settingsFile().string()));
    EXPECT_EQ(written.stringForKey("vaultPath"), environment.foundVaultPath());
    // The host is stored as a number: 2 stands for the Dropbox host checked above, as 1 stands for
    // iCloud in the settings of a later test.
    EXPECT_EQ(written.integerForKey("vaultHost"), 2);
}

// The same confirmation by keyboard. Return goes to the table and not to the button, so this
// covers a path on which no click happens.
TEST(RootScene, ReturnConfirmsTheSelection) {
    AppEnvironment environment;
    environment.writeVault("Dropbox/Apps/1Password/1Password.agilekeychain", apptest::smallVault());
    const Launch launched = launch();
    ASSERT_NE(launched.selection(), nullptr);
    TableView* table = launched.selection()->tableView();
    // The first row is selected: Return picks it at once.
    EXPECT_EQ(table->selectedRow(), 0);
    EXPECT_TRUE(launched.selection()->selectButton()->isEnabled());
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    settle();
    EXPECT_TRUE(launched.root().presentedViewControllers().isEmpty());
    ASSERT_NE(launched.root().vault(), nullptr);
    EXPECT_EQ(launched.root().vault()->path(), environment.foundVaultPath());
}

// With both settings readable the launch goes straight to the unlock scene.
TEST(RootScene, CompleteSettingsShowTheUnlockSceneOnly) {
    AppEnvironment environment;
    // A remembered folder that no longer exists is accepted; only unlocking fails.
    environment.writeSettingsFile("[General]\nvaultPath=/nowhere/1Password.agilekeychain\n"
                                  "vaultHost=1\n");
    const Launch launched = launch();
    EXPECT_TRUE(launched.root().presentedViewControllers().isEmpty());
    ASSERT_NE(launched.root().vault(), nullptr);
    EXPECT_EQ(launched.root().vault()->path(), "/nowhere/1Password.agilekeychain");
    EXPECT_EQ(launched.root().vault()->host(), Vault::Host::iCloud);
    // The whole output is compared, so this also proves that no selection was presented and no
    // vault search reported anything.
    EXPECT_EQ(launched.output, "segue with identifier Optional(\"authEmbed\") triggered\n");
    EXPECT_TRUE(launched.root().authContainerView()->isVisible());
    // The folder does not exist, so unlocking has to return false instead of throwing, and the
    // unlock scene must stay up for another try.
    EXPECT_FALSE(launched.root().unlockVault("anything"));
    EXPECT_TRUE(launched.root().authContainerView()->isVisible());
}

// Settings that do not name a usable vault are treated as no settings at all: the selection
// scene is presented, no vault is made, nothing crashes.
struct DamagedSettings {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits and underscores only.
    const char* name;
    // A std::string and not a C string, because one case contains zero bytes. Its 18 bytes have
    // the first zero after 8, and a plain literal would be cut off there.
    std::string contents;
};

// Empty because TEST_P needs a fixture class that carries the parameter type; each test makes its
// own environment.
class RootSceneDamagedSettings : public testing::TestWithParam<DamagedSettings> {};

// The settings are written before the launch that reads them. The count of exactly one segue rules
// out a selection scene that is presented twice, once for each bad value for instance.
TEST_P(RootSceneDamagedSettings, PresentTheSelectionScene) {
    AppEnvironment environment;
    environment.writeSettingsFile(GetParam().contents);
    const Launch launched = launch();
    EXPECT_NE(launched.selection(), nullptr);
    EXPECT_EQ(launched.root().vault(), nullptr);
    EXPECT_EQ(count(launched.output, "Optional(\"vaultSelect\")"), 1);
}

// Most cases spoil one thing and leave the rest valid, so a failure points at one check. HostZero
// and HostFour hold whole numbers that name no host. HostHuge is 4294967298, which is 2 to the
// 32nd plus 2: cut to 32 bits it would become 2 and pass as Dropbox, so the range must be checked
// before narrowing. Truncated ends inside the second key, which leaves a path without a host.
INSTANTIATE_TEST_SUITE_P(
    , RootSceneDamagedSettings,
    testing::Values(
        DamagedSettings{"Empty", ""}, DamagedSettings{"OnlyTheGroup", "[General]\n"},
        DamagedSettings{"Truncated", "[General]\nvaultPath=/v/1Password.agilekeychain\nvaultHo"},
        DamagedSettings{"PathWithoutHost", "[General]\nvaultPath=/v/1Password.agilekeychain\n"},
        DamagedSettings{"HostWithoutPath", "[General]\nvaultHost=2\n"},
        DamagedSettings{"HostNotANumber", "[General]\nvaultPath=/v\nvaultHost=Dropbox\n"},
        DamagedSettings{"HostFractional", "[General]\nvaultPath=/v\nvaultHost=2.0\n"},
        DamagedSettings{"HostEmpty", "[General]\nvaultPath=/v\nvaultHost=\n"},
        DamagedSettings{"HostZero", "[General]\nvaultPath=/v\nvaultHost=0\n"},
        DamagedSettings{"HostFour", "[General]\nvaultPath=/v\nvaultHost=4\n"},
        DamagedSettings{"HostNegative", "[General]\nvaultPath=/v\nvaultHost=-2\n"},
        DamagedSettings{"HostHuge", "[General]\nvaultPath=/v\nvaultHost=4294967298\n"},
        DamagedSettings{"HostList", "[General]\nvaultPath=/v\nvaultHost=2, 2\n"},
        DamagedSettings{"PathList", "[General]\nvaultPath=/a, /b\nvaultHost=2\n"},
        DamagedSettings{"PathBytes", "[General]\nvaultPath=@ByteArray(/v)\nvaultHost=2\n"},
        DamagedSettings{"PathInAnotherGroup", "[Other]\nvaultPath=/v\nvaultHost=2\n"},
        DamagedSettings{"NotIni", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        DamagedSettings{"Json", "{\"vaultPath\": \"/v\", \"vaultHost\": 2}"}),
    [](const testing::TestParamInfo<DamagedSettings>& param) { return param.param.name; });

// The path exists but cannot be read as a file, so a mere check for existence would not be enough
// for the launch to tell it from real settings.
TEST(RootScene, SettingsFileThatIsADirectoryPresentsTheSelectionScene) {
    AppEnvironment environment;
    std::filesystem::create_directories(environment.settingsFile());
    const Launch launched = launch();
    EXPECT_NE(launched.selection(), nullptr);
    EXPECT_EQ(launched.root().vault(), nullptr);
}

// A FIFO would block the open of the settings file until something wrote to it: the launch
// leaves it alone and starts with the defaults. (If the open blocked, a writer opened after five
// seconds ends it, and the test fails instead of hanging.)
TEST(RootScene, SettingsFileThatIsAFifoPresentsTheSelectionSceneAtOnce) {
    AppEnvironment environment;
    // mkfifo makes only the last part of the path, so the folder above it has to exist first.
    std::filesystem::create_directories(environment.settingsFile().parent_path());
    ASSERT_EQ(::mkfifo(environment.settingsFile().c_str(), 0600), 0);
    // Both flags are written by one thread and read by another, hence atomic: the test sets this
    // one to stop the watchdog, and the watchdog sets the other to report that it had to step in.
    std::atomic<bool> launched{false};
    std::atomic<bool> blocked{false};
    std::thread watchdog([&] {
        // 500 waits of 10 milliseconds make the five seconds. Checking the flag between them lets
        // the thread end soon after a normal launch instead of sleeping out the full time.
        for (int waited = 0; waited < 500 && !launched; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!launched) {
            blocked = true;
            // With O_NONBLOCK, opening for writing fails at once when nobody has the FIFO open for
            // reading, so the watchdog cannot get stuck itself. If the launch is waiting in its
            // open, this open succeeds and releases it, and the close then gives the reader an end
            // of file.
            const int writer = ::open(environment.settingsFile().c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    });
    testing::internal::CaptureStderr();
    const Launch started = launch();
    // Has to come before the join, or the watchdog would run to its limit and report a block that
    // never happened. The join in turn must come before the flags go out of scope, since the
    // thread refers to them.
    launched = true;
    watchdog.join();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(blocked) << "the launch waited on the FIFO";
    EXPECT_NE(said.find("is not a regular file"), std::string::npos) << said;
    EXPECT_NE(started.selection(), nullptr);
    EXPECT_EQ(started.root().vault(), nullptr);
    // The launch must leave the FIFO in place and not put a regular settings file there.
    // symlink_status looks at the entry without opening it, so this check cannot block.
    EXPECT_EQ(std::filesystem::symlink_status(environment.settingsFile()).type(),
              std::filesystem::file_type::fifo);
}

// Starts each test at the unlock scene of a real vault with one item, remembered in the settings
// so that no selection comes up.
class RootSceneUnlock : public testing::Test {
protected:
    void SetUp() override {
        // The order matters: the vault is written, then the settings that name it, and only then
        // does the launch read both.
        m_environment.writeVault(
            "vaults/1Password.agilekeychain",
            apptest::smallVault({{{"type", "webforms.WebForm"}, {"title", "Mail"}}}));
        m_environment.writeSettingsFile("[General]\nvaultPath=" + vaultPath() + "\nvaultHost=2\n");
        m_launched = launch();
        // A fatal failure in SetUp() keeps the test body from running, which is why the tests can
        // use auth() and the vault without checking them again.
        ASSERT_NE(m_launched.auth(), nullptr);
        ASSERT_NE(m_launched.root().vault(), nullptr);
    }

    std::string vaultPath() const {
        return (m_environment.home() / "vaults/1Password.agilekeychain").string();
    }

    // Declared before the launch so that it is destroyed after it: the window and its controllers
    // go while their home and settings are still there.
    AppEnvironment m_environment;
    Launch m_launched;
};

TEST_F(RootSceneUnlock, WrongPasswordLeavesEverythingAsItWas) {
    // Holding the pointer lets the test tell the same vault object from a new one made for the
    // same path.
    const std::shared_ptr<VaultReader> vault = m_launched.root().vault();
    // The second round shows that a failed attempt leaves nothing behind that changes the next
    // one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string output = submitPassword(m_launched, QStringLiteral("wrong password"));
        EXPECT_EQ(count(output, "segue with identifier"), 0);
        EXPECT_FALSE(m_launched.root().shouldLoadVaultViewController());
        EXPECT_TRUE(m_launched.root().authContainerView()->isVisible());
        EXPECT_EQ(m_launched.browser(), nullptr);
        EXPECT_EQ(m_launched.root().vault(), vault);
        EXPECT_FALSE(vault->unlocked());
        EXPECT_EQ(m_launched.auth()->passwordField()->text(), QStringLiteral("wrong password"));
        // Null means that no override cursor is left on the application's stack, so any busy
        // cursor set during the attempt was taken back on the failure path too.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// One submit has to set off the whole chain: the vault unlocks, the unlock container is hidden,
// and the browser is embedded, which brings in its outline and detail scenes.
TEST_F(RootSceneUnlock, RightPasswordEmbedsTheBrowserOnceWithTheSameVault) {
    const std::shared_ptr<VaultReader> vault = m_launched.root().vault();
    const std::string output = submitPassword(m_launched, QStringLiteral("right password"));

    EXPECT_TRUE(vault->unlocked());
    EXPECT_TRUE(m_launched.root().shouldLoadVaultViewController());
    EXPECT_FALSE(m_launched.root().authContainerView()->isVisible());
    // Each embed is counted, not just looked for, because a second one would leave two browsers on
    // the same vault.
    EXPECT_EQ(count(output, "segue with identifier Optional(\"vaultEmbed\") triggered\n"), 1);
    EXPECT_EQ(count(output, "segue with identifier Optional(\"outlineEmbed\") triggered\n"), 1);
    EXPECT_EQ(count(output, "segue with identifier Optional(\"detailEmbed\") triggered\n"), 1);
    // The key file holds one entry: one decryption for the key, one for its validation.
    EXPECT_EQ(count(output, "encrypted length: "), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    VaultViewController* browser = m_launched.browser();
    ASSERT_NE(browser, nullptr);
    // The browser must get the very object that was unlocked; another one for the same path would
    // still be locked.
    EXPECT_EQ(browser->vault(), vault);
    EXPECT_TRUE(browser->view()->isVisible());
    ASSERT_NE(browser->vaultOutlineViewController(), nullptr);
    EXPECT_EQ(browser->vaultOutlineViewController()->items().size(), 1U);
    EXPECT_EQ(vault->listedItems().size(), 1U);
}

TEST_F(RootSceneUnlock, UnlockButtonSubmitsTheFieldToo) {
    QTest::keyClicks(m_launched.auth()->passwordField(), QStringLiteral("right password"));
    // The capture starts after the typing, so only what the click causes is counted.
    testsupport::StdoutCapture capture;
    auto* button =
        m_launched.auth()->view()->findChild<QPushButton*>(QStringLiteral("unlockButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(count(capture.release(), "Optional(\"vaultEmbed\")"), 1);
    EXPECT_TRUE(m_launched.root().vault()->unlocked());
}

TEST_F(RootSceneUnlock, FocusIsOnThePasswordThenOnTheOutline) {
    QWidget* window = m_launched.window->view();
    window->activateWindow();
    // focusWidget() gives null while none of the application's windows is active, so the focus
    // checks mean nothing before the window system has activated this one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), m_launched.auth()->passwordField());
    submitPassword(m_launched, QStringLiteral("right password"));
    ASSERT_NE(m_launched.browser(), nullptr);
    // The field that had the focus is hidden by now, so the focus must have been moved on to the
    // outline for the keyboard to work without a click.
    EXPECT_EQ(QApplication::focusWidget(),
              m_launched.browser()->vaultOutlineViewController()->outlineView());
}

} // namespace
