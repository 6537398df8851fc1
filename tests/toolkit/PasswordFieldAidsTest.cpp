// The small aids around a password field and a message: the eye that shows the typed text, the
// Caps Lock warning, the path label elided in the middle, the error line, and the window an alert
// belongs to.
#include "toolkit/Alert.h"
#include "toolkit/CapsLockWatcher.h"
#include "toolkit/ElidedLabel.h"
#include "toolkit/ErrorLine.h"
#include "toolkit/KeyboardLockState.h"
#include "toolkit/MaskedLineEdit.h"
#include "toolkit/PasswordRevealToggle.h"

#include <gtest/gtest.h>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

TEST(PasswordRevealToggle, ShowsUntilToggledBackOrHidden) {
    QWidget scene;
    auto* field = new QLineEdit(&scene);
    field->setEchoMode(QLineEdit::Password);
    PasswordRevealToggle* toggle = PasswordRevealToggle::install(field);
    ASSERT_NE(toggle, nullptr);
    scene.show();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    toggle->button()->click();
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(toggle->isShowing());
    toggle->button()->click();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // Leaving the scene masks it again, and it stays masked when the scene comes back.
    toggle->button()->click();
    scene.hide();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(toggle->button()->isChecked());
    scene.show();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
}

// The eye by keyboard, in both kinds of field: the tab stop right after the field (Space
// toggles it, Tab goes on to the next control), and the shortcut in the field. A click leaves
// the focus in the field, and the text never runs under the eye.
TEST(PasswordRevealToggle, TheKeyboardReachesTheEye) {
    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "MaskedLineEdit" : "QLineEdit");
        QWidget scene;
        auto* layout = new QVBoxLayout(&scene);
        auto* field = painted ? new MaskedLineEdit(&scene) : new QLineEdit(&scene);
        field->setEchoMode(QLineEdit::Password);
        auto* next = new QPushButton(QStringLiteral("Unlock"), &scene);
        layout->addWidget(field);
        layout->addWidget(next);
        QWidget::setTabOrder(field, next);
        PasswordRevealToggle* toggle = PasswordRevealToggle::install(field);
        QAbstractButton* eye = toggle->button();
        scene.show();
        scene.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&scene));
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, QStringLiteral("s3cret"));

        EXPECT_FALSE(eye->accessibleName().isEmpty());
        EXPECT_TRUE(eye->toolTip().contains(
            PasswordRevealToggle::shortcut().toString(QKeySequence::NativeText)))
            << eye->toolTip().toStdString();
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), eye) << "the tab stop after the field";
        QTest::keyClick(eye, Qt::Key_Space);
        EXPECT_TRUE(toggle->isShowing());
        EXPECT_EQ(eye->accessibleName(), QStringLiteral("Hide Password"));
        QTest::keyClick(eye, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), eye);
        QTest::keyClick(eye, Qt::Key_Space);
        EXPECT_FALSE(toggle->isShowing());
        QTest::keyClick(eye, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), field);

        QTest::keyClick(field, Qt::Key_H, Qt::ControlModifier);
        EXPECT_TRUE(toggle->isShowing()) << "the shortcut in the field";
        EXPECT_EQ(field->text(), QStringLiteral("s3cret")) << "nothing typed by it";
        QTest::mouseClick(eye, Qt::LeftButton);
        EXPECT_FALSE(toggle->isShowing());
        EXPECT_EQ(QApplication::focusWidget(), field) << "a click leaves the focus in the field";

        // Inside the field's frame, and the text kept clear of it.
        EXPECT_TRUE(field->rect().contains(eye->geometry()));
        EXPECT_GE(field->textMargins().right(), eye->width());
        scene.hide();
        EXPECT_FALSE(toggle->isShowing());
    }
}

TEST(CapsLockWatcher, ReadsTheStateFromTheLettersTyped) {
    struct Case {
        QString text;
        Qt::KeyboardModifiers modifiers;
        int caps;
    };
    for (const Case& tested : {
             Case{QStringLiteral("a"), Qt::NoModifier, 0},
             Case{QStringLiteral("A"), Qt::ShiftModifier, 0},
             Case{QStringLiteral("A"), Qt::NoModifier, 1},
             Case{QStringLiteral("a"), Qt::ShiftModifier, 1},
             Case{QStringLiteral("Ä"), Qt::NoModifier, 1},
             Case{QStringLiteral("1"), Qt::NoModifier, -1},      // no case: tells nothing
             Case{QStringLiteral("\u05D0"), Qt::NoModifier, -1}, // a letter without case
             Case{QStringLiteral("A"), Qt::ControlModifier, -1},
             Case{QString(), Qt::NoModifier, -1},
         }) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_A, tested.modifiers, tested.text);
        EXPECT_EQ(CapsLockWatcher::capsLockFrom(event), tested.caps) << tested.text.toStdString();
    }
}

TEST(CapsLockWatcher, WarnsWhileOnAndFocusedOnly) {
    QWidget scene;
    auto* field = new QLineEdit(&scene);
    auto* other = new QLineEdit(&scene);
    auto* layout = new QVBoxLayout(&scene);
    layout->addWidget(field);
    layout->addWidget(other);
    CapsLockWatcher* watcher = CapsLockWatcher::install(field);
    QSignalSpy changes(watcher, &CapsLockWatcher::warningChanged);
    scene.show();
    field->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(watcher->isWarning()) << "unknown until something is typed";
    QTest::keyClick(field, Qt::Key_CapsLock);
    EXPECT_FALSE(watcher->isWarning()) << "a toggle of an unknown state is still unknown";
    QTest::keyClicks(field, QStringLiteral("A"));
    EXPECT_TRUE(watcher->isWarning());
    QTest::keyClick(field, Qt::Key_CapsLock);
    EXPECT_FALSE(watcher->isWarning());
    QTest::keyClick(field, Qt::Key_CapsLock);
    EXPECT_TRUE(watcher->isWarning());
    other->setFocus();
    QApplication::processEvents();
    if (!field->hasFocus()) {
        EXPECT_FALSE(watcher->isWarning()) << "the warning belongs to the focused field";
    }
    EXPECT_GE(changes.count(), 3);
}

// What a key event's native modifiers say of Caps Lock, per platform: the state before the key,
// so the Caps Lock key's press turns it over; nothing from a key no platform delivered (no scan
// code), from the release of the Caps Lock key where nothing can be asked, nor on a platform that
// puts no modifiers there.
TEST(KeyboardLockState, ReadsTheLockFromTheKeyEventsNativeModifiers) {
    using Source = KeyboardLockState::Source;
    constexpr quint32 lock = KeyboardLockState::lockMask;
    constexpr quint32 numLock = 1U << 4; // Mod2, where X11 and xkb keep Num Lock
    struct Case {
        Source source;
        QEvent::Type type;
        int key;
        quint32 scanCode;
        quint32 native;
        std::optional<bool> caps;
    };
    for (const Case& tested : {
             Case{Source::Wayland, QEvent::KeyPress, Qt::Key_A, 38, lock, true},
             Case{Source::Wayland, QEvent::KeyPress, Qt::Key_A, 38, numLock, false},
             Case{Source::Wayland, QEvent::KeyPress, Qt::Key_Shift, 50, lock | numLock, true},
             Case{Source::Wayland, QEvent::KeyPress, Qt::Key_1, 10, 0, false},
             Case{Source::Wayland, QEvent::KeyPress, Qt::Key_CapsLock, 66, 0, true},
             Case{Source::Wayland, QEvent::KeyPress, Qt::Key_CapsLock, 66, lock, false},
             Case{Source::Wayland, QEvent::KeyRelease, Qt::Key_CapsLock, 66, lock, std::nullopt},
             Case{Source::Wayland, QEvent::KeyRelease, Qt::Key_A, 38, lock, std::nullopt},
             Case{Source::Wayland, QEvent::KeyPress, Qt::Key_A, 0, lock, std::nullopt},
             // X11 without a server to ask (this test's platform): the same reading.
             Case{Source::X11, QEvent::KeyPress, Qt::Key_A, 38, lock, true},
             Case{Source::X11, QEvent::KeyPress, Qt::Key_CapsLock, 66, lock, false},
             Case{Source::None, QEvent::KeyPress, Qt::Key_A, 38, lock, std::nullopt},
         }) {
        const QKeyEvent event(tested.type, tested.key, Qt::NoModifier, tested.scanCode, 0,
                              tested.native, QString());
        EXPECT_EQ(KeyboardLockState(tested.source).capsLockAfter(event), tested.caps)
            << static_cast<int>(tested.source) << " key " << tested.key << " native "
            << tested.native;
    }
    EXPECT_EQ(KeyboardLockState(Source::X11).capsLockNow(), std::nullopt) << "no X server here";
    EXPECT_EQ(KeyboardLockState(Source::Wayland).capsLockNow(), std::nullopt);
}

// Where the platform tells, its word wins over the letters: a lower-case letter with the lock
// bit means on, and a Shift press alone tells already; a synthesised key still tells by its text.
TEST(CapsLockWatcher, TakesThePlatformsWordWhereItTells) {
    QWidget scene;
    auto* field = new QLineEdit(&scene);
    auto* layout = new QVBoxLayout(&scene);
    layout->addWidget(field);
    CapsLockWatcher* watcher =
        CapsLockWatcher::install(field, KeyboardLockState(KeyboardLockState::Source::Wayland));
    scene.show();
    field->setFocus();
    QApplication::processEvents();
    const auto send = [field](QEvent::Type type, int key, quint32 native, const QString& text) {
        QKeyEvent event(type, key, Qt::NoModifier, 50, 0, native, text);
        QApplication::sendEvent(field, &event);
    };
    constexpr quint32 lock = KeyboardLockState::lockMask;
    EXPECT_FALSE(watcher->isWarning());
    send(QEvent::KeyPress, Qt::Key_Shift, lock, QString());
    EXPECT_TRUE(watcher->isWarning()) << "a Shift press tells";
    send(QEvent::KeyPress, Qt::Key_A, 0, QStringLiteral("A"));
    EXPECT_FALSE(watcher->isWarning()) << "the state, not the letter's case";
    send(QEvent::KeyPress, Qt::Key_A, lock, QStringLiteral("a"));
    EXPECT_TRUE(watcher->isWarning());
    send(QEvent::KeyPress, Qt::Key_CapsLock, lock, QString());
    EXPECT_FALSE(watcher->isWarning()) << "the Caps Lock key turns it off";
    send(QEvent::KeyRelease, Qt::Key_CapsLock, lock, QString());
    EXPECT_FALSE(watcher->isWarning()) << "its release tells nothing";
    QTest::keyClicks(field, QStringLiteral("A"));
    EXPECT_TRUE(watcher->isWarning()) << "a synthesised key: read from its text";
}

TEST(ElidedLabel, ElidesInTheMiddleAndKeepsTheWholeTextAtHand) {
    ElidedLabel label;
    const QString path = QStringLiteral("/home/sam/Dropbox/Apps/1Password/1Password.agilekeychain");
    label.setFullText(path);
    label.resize(label.fontMetrics().horizontalAdvance(path) / 2, label.sizeHint().height());
    label.show();
    QApplication::processEvents();
    EXPECT_NE(label.text(), path);
    EXPECT_TRUE(label.text().startsWith(u"/home")) << label.text().toStdString();
    EXPECT_TRUE(label.text().endsWith(u"keychain")) << label.text().toStdString();
    EXPECT_EQ(label.toolTip(), path);
    EXPECT_EQ(label.accessibleDescription(), path);
    label.resize(label.sizeHint());
    QApplication::processEvents();
    EXPECT_EQ(label.text(), path) << "whole when there is room";
}

TEST(ErrorLine, TakesTheLabelsPlaceInItsColourWithAnIcon) {
    QWidget scene;
    auto* layout = new QVBoxLayout(&scene);
    auto* above = new QLabel(QStringLiteral("above"), &scene);
    auto* message = new QLabel(&scene);
    auto* below = new QLabel(QStringLiteral("below"), &scene);
    layout->addWidget(above);
    layout->addWidget(message);
    layout->addWidget(below);
    message->hide();
    ErrorLine* line = ErrorLine::wrap(message);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(layout->indexOf(line), 1) << "where the label stood";
    EXPECT_EQ(message->parentWidget(), line);
    scene.show();
    QApplication::processEvents();
    EXPECT_FALSE(line->icon()->isVisible());
    message->setText(QStringLiteral("Wrong password."));
    message->show();
    QApplication::processEvents();
    EXPECT_TRUE(line->icon()->isVisible());
    EXPECT_GT(line->geometry().top(), above->geometry().top());
    EXPECT_LT(line->geometry().top(), below->geometry().top());
    EXPECT_EQ(message->palette().color(QPalette::WindowText),
              ErrorLine::errorColour(message->palette().color(QPalette::Window)));
    message->hide();
    EXPECT_FALSE(line->icon()->isVisible());
    // Red on either background, and readable: dark on light, light on dark.
    const QColor onLight = ErrorLine::errorColour(Qt::white);
    const QColor onDark = ErrorLine::errorColour(QColor(0x20, 0x20, 0x20));
    EXPECT_GT(onLight.red(), onLight.green());
    EXPECT_GT(onDark.red(), onDark.green());
    EXPECT_LT(onLight.lightnessF(), 0.5);
    EXPECT_GT(onDark.lightnessF(), 0.5);
    EXPECT_EQ(ErrorLine::wrap(new QLabel), nullptr) << "no layout to stand in";
}

TEST(Alert, BelongsToTheWindowThatRaisedIt) {
    QWidget window;
    auto* inside = new QWidget(&window);
    EXPECT_EQ(Alert::parentFor(inside), &window);
    EXPECT_EQ(Alert::parentFor(&window), &window);
    // Without a widget: the active modal dialog, else the active window (none here).
    if (QApplication::activeModalWidget() == nullptr && QApplication::activeWindow() == nullptr) {
        EXPECT_EQ(Alert::parentFor(nullptr), nullptr);
    }
}
