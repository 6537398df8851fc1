// The screen-lock signals over a private dbus-daemon: the test owns the desktop's names on it and
// sends their signals, as the screen saver and logind would.

#include "toolkit/ScreenLockWatcher.h"

#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

namespace {

// logind's manager, as far as the watcher asks it: which object is session `id`.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // The ids in the order asked, so a test can check both the value and that there was a single
    // question.
    QStringList askedFor;

public Q_SLOTS:
    // Q_SCRIPTABLE is needed because the fixture exports scriptable slots only; a plain slot would
    // not be reachable over the bus.
    Q_SCRIPTABLE QDBusObjectPath GetSession(const QString& id) {
        askedFor.append(id);
        // The id is appended to a fixed prefix, so session "7" gets a path ending in "_37". The
        // test recognises the watcher's session by it.
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_3") + id);
    }
};

// The signal carries one boolean, true when the screen saver turns on. Which connection sends it
// decides whether the watcher should believe it.
QDBusMessage screenSaverActive(bool active) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                     QStringLiteral("org.freedesktop.ScreenSaver"),
                                                     QStringLiteral("ActiveChanged"));
    signal << active;
    return signal;
}

// The signal has no arguments; the object path alone says which session is locked.
QDBusMessage sessionLock(const QString& path) {
    return QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.login1.Session"),
                                      QStringLiteral("Lock"));
}

// Gives each test its own bus with two clients: "desktop", which owns both service names, and
// "stranger", which owns none and can send only as an impostor.
class ScreenLockWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        // An empty address means that no daemon is running; the tests are then skipped, not
        // failed.
        if (bus.address().isEmpty()) {
            GTEST_SKIP() << "dbus-daemon could not be started (scripts/install-deps.sh)";
        }
        desktop = bus.connect(QStringLiteral("desktop"));
        ASSERT_TRUE(desktop.isConnected());
        ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.login1")));
        // The object is registered before a watcher exists, so that its question about the session
        // finds an answer.
        ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                           QDBusConnection::ExportScriptableSlots));
        stranger = bus.connect(QStringLiteral("stranger"));
        ASSERT_TRUE(stranger.isConnected());
        // Fixes the session the watcher asks for, whatever session the tests themselves run in.
        qputenv("XDG_SESSION_ID", "7");
    }
    // The environment belongs to the whole process, so the variable must not outlast the test.
    void TearDown() override { qunsetenv("XDG_SESSION_ID"); }

    // Declared first and so destroyed last, after the connections and the object served on it.
    testsupport::PrivateBus bus;
    FakeLogind logind;
    // QDBusConnection has no default constructor; an empty name gives an unconnected one that
    // SetUp() replaces.
    QDBusConnection desktop{QString()};
    QDBusConnection stranger{QString()};
};

TEST_F(ScreenLockWatcherTest, TheScreenSaverTurningOnIsAScreenLock) {
    // The first argument is the bus for the screen saver and the second the one for logind, here
    // unconnected, so any lock reported must come from the screen saver.
    ScreenLockWatcher watcher(bus.connect(QStringLiteral("watcher")), QDBusConnection(QString()));
    EXPECT_TRUE(watcher.watchesScreenSaver());
    QSignalSpy locked(&watcher, &ScreenLockWatcher::screenLocked);

    ASSERT_TRUE(desktop.send(screenSaverActive(false)));
    // Nothing announces that a signal was ignored, so the test gives it 200 ms to arrive before
    // counting.
    QTest::qWait(200);
    EXPECT_EQ(locked.count(), 0) << "the screen saver turning off locks nothing";

    // The same message that counts below when "desktop" sends it; only the sender differs.
    ASSERT_TRUE(stranger.send(screenSaverActive(true)));
    QTest::qWait(200);
    EXPECT_EQ(locked.count(), 0) << "only the owner of the screen saver's name is heard";

    ASSERT_TRUE(desktop.send(screenSaverActive(true)));
    EXPECT_TRUE(locked.wait(5000));
    // Exactly one in total, so neither ignored signal turned up late.
    EXPECT_EQ(locked.count(), 1);
}

TEST_F(ScreenLockWatcherTest, LogindLockingOurSessionIsAScreenLock) {
    // The buses are the other way round: only logind can report a lock here.
    ScreenLockWatcher watcher(QDBusConnection(QString()), bus.connect(QStringLiteral("watcher")));
    EXPECT_FALSE(watcher.watchesScreenSaver());
    QSignalSpy resolved(&watcher, &ScreenLockWatcher::logindSessionResolved);
    // The answer arrives through the event loop, so a spy made after the constructor still catches
    // it. Waiting also matters for the rest: before it, the watcher has no session path to compare
    // with.
    ASSERT_TRUE(resolved.wait(5000));
    EXPECT_EQ(logind.askedFor, QStringList{QStringLiteral("7")}) << "the session of XDG_SESSION_ID";
    EXPECT_EQ(watcher.logindSessionPath(), QStringLiteral("/org/freedesktop/login1/session/_37"));
    QSignalSpy locked(&watcher, &ScreenLockWatcher::screenLocked);

    // The path of session "8", which differs from ours in its last character only.
    ASSERT_TRUE(desktop.send(sessionLock(QStringLiteral("/org/freedesktop/login1/session/_38"))));
    QTest::qWait(200);
    EXPECT_EQ(locked.count(), 0) << "another session's lock is not ours";

    ASSERT_TRUE(desktop.send(sessionLock(watcher.logindSessionPath())));
    EXPECT_TRUE(locked.wait(5000));
    EXPECT_EQ(locked.count(), 1);
}

TEST_F(ScreenLockWatcherTest, WithoutXdgSessionIdItAsksForTheAutoSession) {
    // SetUp() has set the variable, so it must go before the watcher is constructed.
    qunsetenv("XDG_SESSION_ID");
    ScreenLockWatcher watcher(QDBusConnection(QString()), bus.connect(QStringLiteral("watcher")));
    QSignalSpy resolved(&watcher, &ScreenLockWatcher::logindSessionResolved);
    ASSERT_TRUE(resolved.wait(5000));
    EXPECT_EQ(logind.askedFor, QStringList{QStringLiteral("auto")});
}

// Doesn't use the fixture, whose SetUp() would put a logind on the bus.
TEST(ScreenLockWatcherWithoutServices, AbsentBusesAndServicesAreNotWatched) {
    testsupport::PrivateBus empty;
    if (empty.address().isEmpty()) {
        GTEST_SKIP() << "dbus-daemon could not be started (scripts/install-deps.sh)";
    }
    // No bus at all, then a bus without logind: nothing is watched, nothing fails.
    ScreenLockWatcher unconnected{QDBusConnection(QString()), QDBusConnection(QString())};
    EXPECT_FALSE(unconnected.watchesScreenSaver());
    ScreenLockWatcher noLogind(QDBusConnection(QString()), empty.connect(QStringLiteral("w")));
    QSignalSpy resolved(&noLogind, &ScreenLockWatcher::logindSessionResolved);
    // A false result is the expected one: in 500 ms no session was resolved, and the path stays
    // empty.
    EXPECT_FALSE(resolved.wait(500));
    EXPECT_TRUE(noLogind.logindSessionPath().isEmpty());
}

} // namespace

#include "ScreenLockWatcherTest.moc"
