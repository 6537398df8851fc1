// Locking a whole session: Ctrl+L's action, the browser's Lock button, no input for the
// auto-lock delay and the desktop's screen lock (over a private D-Bus bus) each take the
// session back to the unlock scene of the same vault, with the key, the items, every pane's text
// and the clipboard's copy gone; the same password unlocks it again.

#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "app/Preferences.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/SessionHome.h"
#include "tests/support/PrivateBus.h"
#include "toolkit/InactivityTimer.h"
#include "toolkit/OutlineView.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ScreenLockWatcher.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace reliability {
namespace {

using namespace std::chrono_literals;

// The tests rely on these values: "ann" and "s3cret" are compared with the pane and the clipboard,
// and expectUnlocksAgain expects two items. The braces matter: nlohmann::json makes an object of a
// list whose elements are all pairs starting with a string, and an array of other lists. So
// {{"name", "username"}, {"value", "ann"}} is one object, and the list of two such objects is the
// array of fields.
nlohmann::json aLoginAndANote() {
    return {{"seed", 12},
            {"items",
             {{{"title", "Login"},
               {"payload",
                {{"fields",
                  {{{"name", "username"}, {"value", "ann"}},
                   {{"name", "password"}, {"value", "s3cret"}}}}}}},
              {{"type", "securenotes.SecureNote"},
               {"title", "Note"},
               {"payload", {{"notesPlain", "note text"}}}}}}};
}

// Each test starts with an unlocked session on a vault of its own. The fixture keeps a shared
// pointer to that vault, so a test can still ask it about its key and items after the lock.
class Lock : public testing::Test {
protected:
    void SetUp() override {
        // The vault is written before the session exists, since confirmFoundVault expects one to
        // be there.
        home.writeVault(aLoginAndANote());
        session = std::make_unique<AppSession>();
        ASSERT_TRUE(session->confirmFoundVault());
        ASSERT_TRUE(session->submitPassword(QString::fromLatin1(SessionHome::password)));
        vault = std::dynamic_pointer_cast<Vault>(session->root().vault());
        ASSERT_TRUE(vault && vault->unlocked());
        ASSERT_TRUE(session->root().isUnlocked());
    }
    void TearDown() override {
        // The session goes first, while its vault folder still exists. The clear delay and the
        // clipboard belong to the whole process, so they are put back here, or a password copied
        // by one test would still be there in the next.
        session.reset();
        Pasteboard::setClearDelay(Pasteboard::defaultClearDelay);
        QGuiApplication::clipboard()->clear();
    }

    // Shows the login and copies its password with the pane's button.
    webforms_WebFormViewController* showAndCopyLogin() {
        for (const auto& item : session->itemsShown()) {
            if (item->title() == "Login") {
                session->selectItem(item);
            }
        }
        webforms_WebFormViewController* pane = session->webFormPane();
        // Without a pane nothing is copied and null is returned; callers assert on it before going
        // further.
        if (pane != nullptr) {
            pane->passwordCopyAction(nullptr);
        }
        return pane;
    }

    // What every way of locking leaves behind, at once and once the event loop ran.
    void expectLocked(QPointer<VaultViewController> browser) {
        // Everything down to settle() must hold as soon as the lock returns, without help from the
        // event loop. The browser's deletion is deferred, so it is checked only after settle().
        // The QPointer becomes null when the browser is destroyed, which makes it usable for that
        // check.
        EXPECT_FALSE(session->root().isUnlocked());
        EXPECT_FALSE(vault->unlocked());
        EXPECT_TRUE(vault->items().empty());
        EXPECT_EQ(session->root().vault(), vault) << "the same vault, locked";
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(session->auth(), nullptr);
        EXPECT_FALSE(session->auth()->view()->isHidden());
        EXPECT_FALSE(session->root().authContainerView()->isHidden());
        EXPECT_TRUE(session->auth()->passwordField()->text().isEmpty());
        settle();
        EXPECT_FALSE(browser) << "the browser was taken out and deleted";
        EXPECT_EQ(session->browser(), nullptr);
    }

    // The timer check matters because locking stops the inactivity timer: unlocking has to start
    // it again, or the second session would never lock by itself.
    void expectUnlocksAgain() {
        ASSERT_TRUE(session->submitPassword(QString::fromLatin1(SessionHome::password)));
        EXPECT_TRUE(vault->unlocked());
        EXPECT_EQ(session->itemsShown().size(), 2U);
        EXPECT_TRUE(session->root().inactivityTimer()->isRunning());
    }

    // Declared before the session so that it is destroyed after it.
    SessionHome home;
    std::unique_ptr<AppSession> session;
    std::shared_ptr<Vault> vault;
};

TEST_F(Lock, CtrlLDiscardsTheKeyItemsPanesAndOurCopy) {
    webforms_WebFormViewController* pane = showAndCopyLogin();
    ASSERT_NE(pane, nullptr);
    // Shows that the copy was really made; otherwise the empty clipboard after the lock would
    // prove nothing.
    ASSERT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("s3cret"));
    // QPointers, because the lock leads to the deletion of these widgets, and a plain pointer
    // could not tell whether they still exist.
    QPointer<QLineEdit> username = pane->usernameField();
    QPointer<QLineEdit> password = pane->passwordField();
    QPointer<webforms_WebFormViewController> guardedPane = pane;
    QPointer<VaultViewController> browser = session->browser();
    ASSERT_EQ(username->text(), QStringLiteral("ann"));
    ASSERT_EQ(pane->password(), QStringLiteral("s3cret"));
    ASSERT_FALSE(password->text().isEmpty()) << "the mask";

    QAction* lock = session->root().lockAction();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    // Triggering the action runs what the shortcut runs without depending on keyboard focus; the
    // key sequence itself is checked just above.
    lock->trigger();

    // Emptied at once, before the browser's deferred deletion.
    ASSERT_TRUE(username && password && guardedPane);
    // These checks come before expectLocked, whose settle() deletes the browser and its pane. They
    // show that the texts were emptied, not merely dropped with their widgets.
    EXPECT_TRUE(username->text().isEmpty());
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(guardedPane->password().isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(session->root().inactivityTimer()->isRunning());
    expectLocked(browser);
    expectUnlocksAgain();
}

TEST_F(Lock, UnlockingTheSameVaultSelectsTheItemSelectedBefore) {
    ASSERT_NE(showAndCopyLogin(), nullptr);
    session->root().lockAction()->trigger();
    settle();
    ASSERT_TRUE(session->submitPassword(QString::fromLatin1(SessionHome::password)));
    settle();
    // Taken from the browser made by the second unlock, as the lock discarded the first one.
    VaultOutlineViewController* outline = session->browser()->vaultOutlineViewController();
    ASSERT_NE(outline, nullptr);
    const int row = outline->outlineView()->selectedRow();
    ASSERT_GE(row, 0);
    const auto selected = outline->vaultItemForOutlineItem(outline->outlineView()->itemAtRow(row));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->title(), "Login");
    webforms_WebFormViewController* pane = session->webFormPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->usernameField()->text(), QStringLiteral("ann"))
        << "shown again, decrypted anew";

    // Nothing selected when locking: nothing selected after.
    outline->outlineView()->selectRow(-1);
    session->root().lockAction()->trigger();
    settle();
    ASSERT_TRUE(session->submitPassword(QString::fromLatin1(SessionHome::password)));
    settle();
    // Asks the newest browser again: `outline` came from the one that this lock discarded. A
    // negative row means no selection.
    EXPECT_LT(session->browser()->vaultOutlineViewController()->outlineView()->selectedRow(), 0);
}

TEST_F(Lock, TheLockButtonLocksAndClosesTheRevealedPassword) {
    webforms_WebFormViewController* pane = showAndCopyLogin();
    ASSERT_NE(pane, nullptr);
    pane->passwordRevealButton()->click();
    settle();
    ASSERT_EQ(pane->presentedViewControllers().size(), 1);
    QPointer<QWidget> popover = pane->presentedViewControllers()[0]->presentationWindow();
    // Something else replaced our copy: the lock leaves it.
    auto* theirs = new QMimeData;
    theirs->setText(QStringLiteral("theirs"));
    // The foreign copy carries the password manager hint as well, so the hint alone must not make
    // the lock treat it as ours.
    theirs->setData(QString::fromLatin1(Pasteboard::passwordManagerHintFormat), "secret");
    // The clipboard takes ownership of the QMimeData.
    QGuiApplication::clipboard()->setMimeData(theirs);

    QPointer<VaultViewController> browser = session->browser();
    // Found by its object name, which has to stay in step with the browser's view.
    auto* button = browser->view()->findChild<QAbstractButton*>(QStringLiteral("lockButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_FALSE(button->accessibleName().isEmpty());
    button->click();

    // Right after the click the popover may be hidden and still waiting for deletion. Once
    // expectLocked has run the event loop it must be gone, as checked below.
    EXPECT_TRUE(!popover || popover->isHidden()) << "the revealed password stays on screen";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("theirs"));
    expectLocked(browser);
    EXPECT_FALSE(popover);
    expectUnlocksAgain();
}

TEST_F(Lock, NoInputForTheDelayLocks) {
    InactivityTimer* timer = session->root().inactivityTimer();
    ASSERT_TRUE(timer->isRunning());
    EXPECT_EQ(timer->interval(), std::chrono::milliseconds(std::chrono::minutes(10)))
        << "the default delay";
    // Shortened only after the default was checked, so that the test need not wait ten minutes.
    timer->setInterval(300ms);
    // Input keeps it open...
    QWidget* window = session->root().view();
    // Six rounds of 100 ms make about 600 ms, twice the delay, while no single gap comes near 300
    // ms. The vault stays open only if each key press restarts the countdown. Shift counts as
    // input but types nothing.
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(100);
        QTest::keyClick(window, Qt::Key_Shift);
    }
    EXPECT_TRUE(session->root().isUnlocked());
    // ...and without it the vault locks.
    QPointer<VaultViewController> browser = session->browser();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !session->root().isUnlocked(); }, 3000));
    expectLocked(browser);
    expectUnlocksAgain();
}

TEST_F(Lock, NeverDoesNotAutoLock) {
    Preferences never;
    // Zero minutes becomes an empty interval, not one of zero length, which would lock at once;
    // the wait below would catch that.
    never.autoLockMinutes = 0;
    session->root().applyPreferences(never);
    EXPECT_EQ(session->root().inactivityTimer()->interval(), std::nullopt);
    QTest::qWait(300);
    EXPECT_TRUE(session->root().isUnlocked());
}

TEST_F(Lock, TheDesktopLockingItsScreenLocks) {
    testsupport::PrivateBus bus;
    if (bus.address().isEmpty()) {
        GTEST_SKIP() << "dbus-daemon could not be started (scripts/install-deps.sh)";
    }
    // One connection plays the desktop that sends the signal, the other the viewer that listens.
    // The desktop owns the screen saver's service name before the watcher is made.
    QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
    ASSERT_TRUE(
        desktop.registerService(QString::fromLatin1(ScreenLockWatcher::screenSaverService)));
    auto* watcher = new ScreenLockWatcher(bus.connect(QStringLiteral("viewer")),
                                          QDBusConnection(QString()), &session->root());
    session->root().watchScreenLock(watcher);
    QDBusMessage active = QDBusMessage::createSignal(QStringLiteral("/ScreenSaver"),
                                                     QStringLiteral("org.freedesktop.ScreenSaver"),
                                                     QStringLiteral("ActiveChanged"));
    active << true;

    // Not while the preferences say no...
    Preferences ignoring;
    ignoring.lockOnScreenLock = false;
    // Applied after the watcher was attached, so the preference must also govern a watcher already
    // in place.
    session->root().applyPreferences(ignoring);
    ASSERT_TRUE(desktop.send(active));
    // That nothing happens can only be shown by waiting a fixed time; the lock expected later is
    // polled for and ends its wait early.
    QTest::qWait(300);
    EXPECT_TRUE(session->root().isUnlocked());

    // ...by default, yes.
    session->root().applyPreferences(Preferences());
    QPointer<VaultViewController> browser = session->browser();
    ASSERT_TRUE(desktop.send(active));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !session->root().isUnlocked(); }, 5000));
    expectLocked(browser);
    // The bus ends with this test body, but the session lives until TearDown, so the watcher is
    // deleted here, before its connection's bus goes away.
    delete watcher;
}

// A lock that arrives while the browser's load waits in an alert (a missing index) takes effect
// once the load is over, not under it.
TEST(LockDuringLoad, ALockInTheIndexAlertWaitsForTheLoadToEnd) {
    SessionHome home;
    nlohmann::json description = aLoginAndANote();
    // Leaves the vault without its index, which makes the load stop in an alert.
    description["noContents"] = true;
    home.writeVault(description);
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    bool alertShown = false;
    // Set up before submitPassword, which does not return while the alert is open. The alert's own
    // event loop runs this callback, so the lock arrives in the middle of the load. Closing the
    // alert then lets the load finish.
    QTimer::singleShot(100, &session.root(), [&session, &alertShown] {
        QWidget* alert = QApplication::activeModalWidget();
        alertShown = alert != nullptr;
        session.root().lockVault();
        if (alert != nullptr) {
            alert->close();
        }
    });
    // False because the lock asked for during the alert has taken effect by the time the load
    // ends. The checks before settle() therefore need no further turn of the event loop.
    EXPECT_FALSE(session.submitPassword(QString::fromLatin1(SessionHome::password)))
        << "the browser stayed after the lock";
    EXPECT_TRUE(alertShown);
    EXPECT_FALSE(session.root().isUnlocked());
    EXPECT_FALSE(session.root().vault()->unlocked());
    EXPECT_FALSE(session.root().authContainerView()->isHidden());
    EXPECT_FALSE(session.root().inactivityTimer()->isRunning()) << "an auto-lock of nothing";
    settle();
    EXPECT_EQ(session.browser(), nullptr);
}

} // namespace
} // namespace reliability
