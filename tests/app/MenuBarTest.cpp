// The main window's menu bar through the real storyboard: each entry is the action of the
// window or scene that its shortcut and button trigger, enabled only when it can act, the same
// entries locked and unlocked, the keyboard shortcut list read from them, About Vorrel and F10.
#include "app/ApplicationMain.h"
#include "app/AuthViewController.h"
#include "app/KeyboardShortcutsWindow.h"
#include "app/MainMenuBar.h"
#include "app/MainViewController.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "tests/support/StdoutCapture.h"
#include "toolkit/OutlineView.h"
#include "toolkit/Storyboard.h"
#include "vault/CryptoLibrary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using apptest::AppEnvironment;
using apptest::settle;

// What a menu shows: each visible entry's text, keys and whether it is enabled.
struct Entry {
    QString text;
    QList<QKeySequence> keys;
    bool enabled;
    // Compares all three fields, so a comparison of words and keys alone has to level `enabled` on
    // both sides first, as MenusReadTheSameLockedAndUnlocked does.
    bool operator==(const Entry&) const = default;
};

// Copies the values out of the actions, so the result is a snapshot that stays valid when
// unlocking or locking puts other actions in the menu. Order is the menu's own, with separators
// and hidden actions left out.
std::vector<Entry> entriesOf(const QMenu& menu) {
    std::vector<Entry> entries;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->isVisible()) {
            entries.push_back({action->text(), action->shortcuts(), action->isEnabled()});
        }
    }
    return entries;
}

// The visible entry of `menu` whose keys are `keys`.
QAction* entryWithKeys(const QMenu& menu, const QKeySequence& keys) {
    // Matches on shortcut(), the first key of an action, so a second key such as Ctrl+Shift+L
    // beside Ctrl+L is not found here. Gives null when nothing matches, which callers check before
    // use where the entry itself is in question.
    QAction* found = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->isVisible() && action->shortcut() == keys) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile
            // in a function that returns a pointer. After a duplicate the loop goes on and the
            // last match is returned.
            EXPECT_EQ(found, nullptr)
                << "two visible entries for " << keys.toString().toStdString();
            found = action;
        }
    }
    return found;
}

// Gives each test its own vault, settings and main window, locked at the start. Tests that need
// the browser call unlock() first, then select() for an item; detail() and loginPane() are reached
// through the browser and so need unlock() too.
class MenuBar : public testing::Test {
protected:
    // The vault and the settings have to be on disk before the window is made: it then opens on
    // the remembered vault with the unlock scene, where otherwise it would present the choice of a
    // vault.
    void SetUp() override {
        // Two kinds of item on purpose: "Mail" has a username and a password to copy, "Memo" has
        // neither but still has text to show. The enabled states are told apart by moving from one
        // to the other.
        m_environment.writeVault(
            "Dropbox/Apps/1Password/1Password.agilekeychain",
            apptest::smallVault(
                {{{"title", "Mail"},
                  {"payload",
                   {{"fields",
                     {{{"name", "username"}, {"value", "sam"}, {"designation", "username"}},
                      {{"name", "password"}, {"value", "s3cret"}, {"designation", "password"}}}}}}},
                 {{"type", "securenotes.SecureNote"},
                  {"title", "Memo"},
                  {"payload", {{"notesPlain", "a note"}}}}}));
        // The path and the host belong together: 2 is the stored value for Dropbox, the folder the
        // vault was just written to.
        m_environment.writeSettingsFile("[General]\nvaultPath=" + m_environment.foundVaultPath() +
                                        "\nvaultHost=2\n");
        testsupport::StdoutCapture quiet;
        m_window = ApplicationMain::makeMainWindow(mainStoryboard());
        settle();
        // Found after the window has settled. If it is missing, the fatal failure in SetUp makes
        // the test framework skip the test body, so the accessors below may use m_menus unchecked.
        m_menus = m_window->findChild<MainMenuBar*>();
        ASSERT_NE(m_menus, nullptr);
    }

    // Destroys the window while the environment it was opened from still exists, then settles so
    // that work left over from closing does not run into the next test. m_menus dangles from here
    // on.
    void TearDown() override {
        m_window.reset();
        settle();
    }

    // A cast to a reference throws std::bad_cast if the storyboard's window has another
    // controller, so the test fails at once and does not go on with a null pointer.
    MainViewController& root() const { return dynamic_cast<MainViewController&>(*m_window); }
    QWidget* window() const { return m_window->view(); }
    QMenu& file() const { return *m_menus->fileMenu(); }
    QMenu& edit() const { return *m_menus->editMenu(); }
    QMenu& viewMenu() const { return *m_menus->viewMenu(); }

    // Goes the user's way: types the password in the unlock scene and presses Return. A failed
    // ASSERT returns from this helper, not from the calling test.
    void unlock() {
        testsupport::StdoutCapture quiet;
        AuthViewController* auth = nullptr;
        for (ViewController* child : root().childViewControllers()) {
            // Keeps the first match; later children do not replace it.
            auth = auth != nullptr ? auth : dynamic_cast<AuthViewController*>(child);
        }
        ASSERT_NE(auth, nullptr);
        QTest::keyClicks(auth->passwordField(), QStringLiteral("right password"));
        QTest::keyClick(auth->passwordField(), Qt::Key_Return);
        settle();
        ASSERT_TRUE(root().isUnlocked());
        ASSERT_NE(root().vaultViewController(), nullptr);
    }

    // Selects the row through the outline view, so the detail follows as it does for a user. The
    // first row with the title wins, and the event loop settles before returning, so callers can
    // check enabled states straight away.
    void select(const std::string& title) {
        testsupport::StdoutCapture quiet;
        VaultOutlineViewController* outline =
            root().vaultViewController()->vaultOutlineViewController();
        OutlineView* view = outline->outlineView();
        // The end of the list is the first row without an item. Rows that stand for no vault item
        // give an empty result below and are passed over.
        for (int row = 0; view->itemAtRow(row) != nullptr; ++row) {
            const auto item = outline->vaultItemForOutlineItem(view->itemAtRow(row));
            if (item && item->title() == title) {
                view->selectRow(row);
                settle();
                return;
            }
        }
        FAIL() << "no row " << title;
    }

    VaultItemDetailViewController& detail() const {
        return *root().vaultViewController()->vaultItemDetailViewController();
    }
    // Works right after unlock(), before an item is selected: the pane is looked up by its type
    // and not by what is shown. The type has to be among the detail's panes, since the result of
    // find() is dereferenced directly.
    webforms_WebFormViewController& loginPane() const {
        const auto& panes = detail().subDetailViewControllers();
        return dynamic_cast<webforms_WebFormViewController&>(
            *panes.find(VaultItemDetailViewController::webFormType)->second.value());
    }

    // Declared before the window, so it is destroyed after it even if TearDown has not reset the
    // window.
    AppEnvironment m_environment;
    std::unique_ptr<ViewController> m_window;
    // Borrowed from the window's object tree, not owned.
    MainMenuBar* m_menus = nullptr;
};

TEST_F(MenuBar, HoldsTheWindowsOwnActions) {
    QMenuBar* bar = m_menus->menuBar();
    // The search covers the whole widget tree, so a second bar brought in by one of the scenes
    // would be noticed too.
    ASSERT_EQ(window()->findChildren<QMenuBar*>().size(), 1);
    QStringList titles;
    for (const QAction* menu : bar->actions()) {
        titles.append(menu->text());
    }
    // The ampersand marks the Alt key of each menu. Vault takes A because V already belongs to
    // View; two menus with the same letter would make Alt with that letter ambiguous.
    // ShortcutListIsReadFromTheActions counts on these five keys.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                   QStringLiteral("&View"), QStringLiteral("V&ault"),
                                   QStringLiteral("&Help")}));
    auto* quit = window()->findChild<QAction*>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    // One action, several places: the window's shortcuts are the menu's entries.
    EXPECT_EQ(entryWithKeys(file(), QKeySequence::Open), root().openOtherVaultAction());
    EXPECT_EQ(entryWithKeys(file(), QKeySequence(QStringLiteral("Ctrl+L"))), root().lockAction());
    // Qt's offscreen platform knows no key for Quit: the entry is found by its place.
    EXPECT_EQ(file().actions().back(), quit);
    EXPECT_EQ(entryWithKeys(edit(), QKeySequence(QStringLiteral("Ctrl+,"))),
              root().preferencesAction());
    const std::vector<QAction*> help = {m_menus->keyboardShortcutsAction(), m_menus->aboutAction(),
                                        m_menus->aboutQtAction()};
    // Comparing whole lists checks the order as well, and that Help holds nothing beyond these
    // three.
    std::vector<QAction*> inHelp;
    for (QAction* action : m_menus->helpMenu()->actions()) {
        if (!action->isSeparator()) {
            inHelp.push_back(action);
        }
    }
    EXPECT_EQ(inHelp, help);
}

// One walk through the states: locked, unlocked with nothing selected, a login, the login as text,
// a note, locked again. Each step builds on the one before, so the order matters.
TEST_F(MenuBar, EnabledStatesFollowTheScene) {
    // Locked: what needs the browser or an item is there, disabled.
    EXPECT_FALSE(root().isUnlocked());
    EXPECT_FALSE(root().lockAction()->isEnabled());
    EXPECT_TRUE(root().openOtherVaultAction()->isEnabled());
    EXPECT_TRUE(root().preferencesAction()->isEnabled());
    // Presence is asserted before the state, because a missing entry is a different failure from
    // one that is wrongly enabled.
    for (const char* keys : {"Ctrl+B", "Ctrl+C", "Ctrl+F"}) {
        QAction* entry = entryWithKeys(edit(), QKeySequence(QString::fromLatin1(keys)));
        ASSERT_NE(entry, nullptr) << keys;
        EXPECT_FALSE(entry->isEnabled()) << keys;
    }
    ASSERT_NE(entryWithKeys(viewMenu(), QKeySequence(QStringLiteral("Ctrl+T"))), nullptr);
    EXPECT_FALSE(entryWithKeys(viewMenu(), QKeySequence(QStringLiteral("Ctrl+T")))->isEnabled());

    unlock();
    EXPECT_TRUE(root().lockAction()->isEnabled());
    // Looked up again after unlocking: the entry under Ctrl+F is now the outline's own action,
    // which the comparison by pointer proves. A look-alike with the same text and keys would not
    // pass.
    QAction* find = entryWithKeys(edit(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(find, root().vaultViewController()->vaultOutlineViewController()->findAction());
    EXPECT_TRUE(find->isEnabled());
    QAction* copyUsername = entryWithKeys(edit(), QKeySequence(QStringLiteral("Ctrl+B")));
    QAction* copyPassword = entryWithKeys(edit(), QKeySequence(QStringLiteral("Ctrl+C")));
    QAction* showAsText = entryWithKeys(viewMenu(), QKeySequence(QStringLiteral("Ctrl+T")));
    // The copy actions belong to the login pane and the text action to the detail, so the menu
    // shows state that those controllers set themselves.
    EXPECT_EQ(copyUsername, loginPane().usernameCopyShortcut());
    EXPECT_EQ(copyPassword, loginPane().passwordCopyShortcut());
    EXPECT_EQ(showAsText, detail().showAsTextShortcut());
    // No item shown yet.
    EXPECT_FALSE(copyUsername->isEnabled());
    EXPECT_FALSE(copyPassword->isEnabled());
    EXPECT_FALSE(showAsText->isEnabled());

    select("Mail");
    EXPECT_TRUE(copyUsername->isEnabled());
    EXPECT_TRUE(copyPassword->isEnabled());
    EXPECT_TRUE(showAsText->isEnabled());
    // The text of the login: the login pane is emptied, so nothing is left to copy.
    showAsText->trigger();
    EXPECT_TRUE(detail().showsText());
    EXPECT_TRUE(showAsText->isChecked());
    EXPECT_FALSE(copyPassword->isEnabled());
    // The same entry switches back. The login pane is filled again, so its password can be copied
    // once more.
    showAsText->trigger();
    EXPECT_FALSE(detail().showsText());
    EXPECT_FALSE(showAsText->isChecked());
    EXPECT_TRUE(copyPassword->isEnabled());

    select("Memo");
    // A note has no username or password, but any text it has can be shown, so the third entry
    // stays enabled while the other two go off.
    EXPECT_FALSE(copyUsername->isEnabled());
    EXPECT_FALSE(copyPassword->isEnabled());
    EXPECT_TRUE(showAsText->isEnabled());

    // Lock through the menu: the browser's entries are disabled stand-ins again.
    root().lockAction()->trigger();
    settle();
    EXPECT_FALSE(root().isUnlocked());
    EXPECT_FALSE(root().lockAction()->isEnabled());
    // The entries are fetched anew by their keys. The pointers taken while unlocked belong to the
    // browser's controllers and must not be used after the lock.
    for (const char* keys : {"Ctrl+B", "Ctrl+C", "Ctrl+F"}) {
        QAction* entry = entryWithKeys(edit(), QKeySequence(QString::fromLatin1(keys)));
        ASSERT_NE(entry, nullptr) << keys;
        EXPECT_FALSE(entry->isEnabled()) << keys;
    }
}

TEST_F(MenuBar, MenusReadTheSameLockedAndUnlocked) {
    // Reads the four menus in a fixed order, File, Edit, View, Help, so index 1 of the result is
    // Edit. It is called once on each side of unlock() and the two results are compared.
    const auto read = [this] {
        std::vector<std::vector<Entry>> menus;
        for (QMenu* menu : {&file(), &edit(), &viewMenu(), m_menus->helpMenu()}) {
            std::vector<Entry> entries = entriesOf(*menu);
            for (Entry& entry : entries) {
                // Unlocking changes this flag, for instance for Find, and Entry's comparison would
                // count that as a difference.
                entry.enabled = false; // only the words and keys
            }
            menus.push_back(std::move(entries));
        }
        return menus;
    };
    const auto locked = read();
    unlock();
    EXPECT_EQ(read(), locked);
    // A fatal check, because locked[1] is read next.
    ASSERT_EQ(locked.size(), 4U);
    std::vector<QString> editTexts;
    for (const Entry& entry : locked[1]) {
        editTexts.push_back(entry.text);
    }
    // The exact list and order. Equality of the two readings alone would also hold if an entry
    // were missing from both.
    EXPECT_EQ(editTexts, (std::vector<QString>{
                             QStringLiteral("Copy &Username"), QStringLiteral("Copy Pass&word"),
                             QStringLiteral("&Find"), QStringLiteral("&Preferences…")}));
}

// First the entries are triggered from the menu, then the same keys are pressed in a shown window,
// where the menu's shortcuts could clash with those of the scene or of the text field.
TEST_F(MenuBar, EntriesDoWhatTheirShortcutsDo) {
    unlock();
    select("Mail");
    QClipboard* clipboard = QGuiApplication::clipboard();
    entryWithKeys(edit(), QKeySequence(QStringLiteral("Ctrl+B")))->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("sam"));
    entryWithKeys(edit(), QKeySequence(QStringLiteral("Ctrl+C")))->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("s3cret"));

    // The keys themselves in the real window, with the menu bar in it.
    window()->show();
    window()->activateWindow();
    // Qt delivers a window's shortcuts while that window is active, so key presses sent earlier
    // could have no effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    settle();
    QLineEdit* username = loginPane().usernameField();
    username->setFocus();
    // The clipboard still holds "s3cret" from the menu entry, so "sam" can come from this key
    // press alone. The next press turns it back, and so each check would fail if its key did
    // nothing.
    QTest::keyClick(username, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("sam")) << "Ctrl+B";
    // Ctrl+C is also the line edit's own copy key. With nothing selected the key has to reach the
    // password action, although the username field has the focus.
    QTest::keyClick(username, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("s3cret")) << "Ctrl+C without a selection";
    username->selectAll();
    // Replaces the full selection with the first two characters of "sam". The result "sa" is
    // neither the username nor the password, so it can have come from nothing but the field's own
    // copy.
    username->setSelection(0, 2);
    QTest::keyClick(username, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("sa")) << "Ctrl+C copies the selection";

    QLineEdit* search = root().vaultViewController()->vaultOutlineViewController()->searchField();
    // Checked by focus, which is why this comes after the window was shown and activated.
    entryWithKeys(edit(), QKeySequence(QStringLiteral("Ctrl+F")))->trigger();
    EXPECT_EQ(QApplication::focusWidget(), search);

    entryWithKeys(file(), QKeySequence(QStringLiteral("Ctrl+L")))->trigger();
    settle();
    EXPECT_FALSE(root().isUnlocked());
}

TEST_F(MenuBar, ShortcutListIsReadFromTheActions) {
    unlock();
    KeyboardShortcutsWindow* list = m_menus->showKeyboardShortcuts();
    ASSERT_NE(list, nullptr);
    // Reads the three columns back in the order of Row's fields: keys, text, menu. It reads the
    // tree at the time of the call, so it has to be called again after the list was refilled.
    const auto shown = [list] {
        std::vector<KeyboardShortcutsWindow::Row> rows;
        for (int index = 0; index < list->list()->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* item = list->list()->topLevelItem(index);
            rows.push_back({item->text(0), item->text(1), item->text(2)});
        }
        return rows;
    };
    std::vector<KeyboardShortcutsWindow::Row> rows = shown();
    // Every visible entry with keys, each once, and nothing else but the menus' Alt keys and F10.
    std::size_t withKeys = 0;
    // All five menus this time, Vault included, since the row count below must account for each
    // entry with keys.
    for (QMenu* menu : {&file(), &edit(), &viewMenu(), m_menus->vaultMenu(), m_menus->helpMenu()}) {
        const QString title = KeyboardShortcutsWindow::withoutMnemonic(menu->title());
        for (const Entry& entry : entriesOf(*menu)) {
            if (entry.keys.isEmpty()) {
                continue;
            }
            ++withKeys;
            // Built from the first key alone, which fits while an entry has a single key. An entry
            // with several is listed with all of them in one row, as the end of this test shows.
            const KeyboardShortcutsWindow::Row expected{
                entry.keys.front().toString(QKeySequence::NativeText),
                KeyboardShortcutsWindow::withoutMnemonic(entry.text), title};
            // A count of exactly 1 catches a missing row and a repeated one alike.
            EXPECT_EQ(std::count(rows.begin(), rows.end(), expected), 1)
                << expected.keys.toStdString();
        }
    }
    // Qt's offscreen platform has no key for Quit (the real window's is Ctrl+Q).
    EXPECT_EQ(withKeys, QKeySequence::keyBindings(QKeySequence::Quit).isEmpty() ? 7U : 8U);
    // Five rows for the Alt keys of the five menus and one for F10. Without a key for Quit that
    // makes 7 + 5 + 1 = 13 rows, with one 14. The seven are Open, Lock, both copy entries, Find,
    // Preferences and the text view.
    EXPECT_EQ(rows.size(), withKeys + 5 + 1);
    const KeyboardShortcutsWindow::Row copyUsername{
        QStringLiteral("Ctrl+B"), QStringLiteral("Copy Username"), QStringLiteral("Edit")};
    EXPECT_EQ(std::count(rows.begin(), rows.end(), copyUsername), 1);
    // F10 belongs to no single menu, so its third column is empty.
    const KeyboardShortcutsWindow::Row f10{QStringLiteral("F10"),
                                           QStringLiteral("Open the Menu Bar"), QString()};
    EXPECT_EQ(std::count(rows.begin(), rows.end(), f10), 1);
    // The letter comes from the mnemonic in "&Edit", while the words and the menu column are shown
    // without the ampersand.
    const KeyboardShortcutsWindow::Row altE{
        QStringLiteral("Alt+E"), QStringLiteral("Open the Edit menu"), QStringLiteral("Edit")};
    EXPECT_EQ(std::count(rows.begin(), rows.end(), altE), 1);

    // Shown again, the list follows a changed action.
    root().lockAction()->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+L")), QKeySequence(QStringLiteral("Ctrl+Shift+L"))});
    // The returned pointer is not needed: shown() goes on reading the first one, so this also
    // requires that the existing window is refilled and not replaced.
    m_menus->showKeyboardShortcuts();
    rows = shown();
    // Both keys share one row, joined by a comma, with the first key in front.
    const KeyboardShortcutsWindow::Row lock{QStringLiteral("Ctrl+L, Ctrl+Shift+L"),
                                            QStringLiteral("Lock"), QStringLiteral("File")};
    EXPECT_EQ(std::count(rows.begin(), rows.end(), lock), 1);
}

TEST_F(MenuBar, F10OpensTheFileMenu) {
    window()->show();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // The key is checked on the action and the action is then triggered directly, so the test does
    // not depend on how a function key is delivered.
    ASSERT_EQ(m_menus->menuKeyAction()->shortcut(), QKeySequence(Qt::Key_F10));
    m_menus->menuKeyAction()->trigger();
    // The menu may open after trigger() has returned, so its visibility is polled for up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return file().isVisible(); }, 2000));
    // An open popup grabs the input; it is closed before the window is destroyed.
    file().close();
}

TEST_F(MenuBar, AboutNamesTheBuildAndWhatItRunsWith) {
    EXPECT_TRUE(m_menus->aboutAction()->isEnabled());
    // Returns while the box is still open, unlike the About Qt action, so the box can be looked up
    // by its object name and examined here.
    m_menus->aboutAction()->trigger();
    settle();
    auto* box = window()->findChild<QMessageBox*>(QStringLiteral("aboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Vorrel"));
    const QString about = box->text();
    // The version is joined to the name by the compiler, so VORREL_VERSION has to be a string
    // literal.
    EXPECT_TRUE(about.contains(QStringLiteral("Vorrel " VORREL_VERSION))) << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral("MIT")));
    // qVersion() is the version of the Qt library loaded at run time, which can differ from the
    // one compiled against.
    EXPECT_TRUE(about.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(about.contains(QString::fromStdString(CryptoLibrary::version())));
    // The name and the version number, no build date.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^OpenSSL [0-9]+(\\.[0-9]+)*[a-z]?$"))
                    .match(QString::fromStdString(CryptoLibrary::version()))
                    .hasMatch())
        << CryptoLibrary::version();
    // The box carries its own Ctrl+Q: a window-modal box blocks the window's.
    bool quits = false;
    for (QAction* action : box->actions()) {
        quits = quits || action->shortcut() == QKeySequence(QKeySequence::Quit);
    }
    EXPECT_TRUE(quits);
    box->close();
    settle();
    // Closing has to delete the box as well, once events have been processed. A box that was
    // merely hidden would still be found under the window, and one more would gather with each
    // call.
    EXPECT_EQ(window()->findChild<QMessageBox*>(QStringLiteral("aboutBox")), nullptr);
}

TEST_F(MenuBar, AboutQtShowsQtsOwnBox) {
    QString title;
    // Has to be set before the trigger, because Qt's box runs its own event loop and trigger()
    // does not return until it is closed. The timer fires inside that loop, notes the title and
    // closes the box. Capturing `title` by reference works because this function is still waiting
    // at that moment.
    QTimer::singleShot(0, [&title] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            modal->close();
        }
    });
    m_menus->aboutQtAction()->trigger();
    // If no modal box was up when the timer fired, the title is still empty and this fails.
    EXPECT_TRUE(title.contains(QStringLiteral("Qt"))) << title.toStdString();
}

} // namespace
