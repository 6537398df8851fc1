// Caps Lock on a real X server: a private Xvfb display (x11-caps-lock-check.sh starts it), its
// lock turned with xdotool as the key would turn it. The warning follows the server's state: it
// is there as soon as the field takes the focus, before anything is typed, and every key in the
// field says the state again.
#include "toolkit/CapsLockWatcher.h"
#include "toolkit/KeyboardLockState.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Sends keys with xdotool (XTest, as a keyboard would) to the window with the input focus.
bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool serverSaysCapsLock(bool on) {
    return QTest::qWaitFor(
        [on] { return KeyboardLockState::platform().capsLockNow() == std::optional<bool>(on); });
}

} // namespace

TEST(CapsLockOnX11, TheWarningFollowsTheServersLockState) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "runs on the display x11-caps-lock-check.sh starts";
    QWidget scene;
    auto* layout = new QVBoxLayout(&scene);
    auto* other = new QLineEdit(&scene);
    auto* field = new QLineEdit(&scene);
    layout->addWidget(other);
    layout->addWidget(field);
    CapsLockWatcher* watcher = CapsLockWatcher::install(field);
    scene.show();
    scene.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene));
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(KeyboardLockState::platform().capsLockNow(), std::optional<bool>(false));

    // Turned on while another field has the keys: the watched field hears nothing of it, and
    // tells it as soon as it takes the focus.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    ASSERT_TRUE(serverSaysCapsLock(true)) << "xdotool's Caps_Lock locks the server's modifier";
    EXPECT_FALSE(watcher->isWarning());
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(watcher->isWarning()) << "on with the focus, before any letter";

    // In the field, the Caps Lock key turns it off and on again.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    EXPECT_TRUE(QTest::qWaitFor([watcher] { return !watcher->isWarning(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("a")}));
    EXPECT_TRUE(QTest::qWaitFor([field] { return field->text() == u"a"; }));
    EXPECT_FALSE(watcher->isWarning());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    EXPECT_TRUE(QTest::qWaitFor([watcher] { return watcher->isWarning(); }));
    // A digit has no case: only the server's state can tell, and it still says on.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("1")}));
    EXPECT_TRUE(QTest::qWaitFor([field] { return field->text() == u"a1"; }));
    EXPECT_TRUE(watcher->isWarning());

    other->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(watcher->isWarning()) << "the warning belongs to the focused field";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    EXPECT_TRUE(serverSaysCapsLock(false));
    field->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(watcher->isWarning()) << "turned off elsewhere: off with the focus";
}
