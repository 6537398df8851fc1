// The reveal popover through the real login scene: it keeps the whole secret on the screen, in a
// fixed-width font, closes on Escape and on focus loss, and copies a selection only with the
// password-manager hint.
#include "detail/PopoverLabelViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/detail/ClipboardProbe.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/SecretTextView.h"

#include <gtest/gtest.h>
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace detailtests {
namespace {

// Holds one loaded scene per test and follows the popover through a guarded pointer, because the
// popover is deleted some time after it is told to close. The tests need an active window: focus
// and its loss decide whether the popover stays open.
class RevealPopover : public testing::Test {
protected:
    void SetUp() override {
        // A failed assertion or a skip in SetUp keeps the test body from running, so the tests can
        // use the pane without checking it again. TearDown still runs then, and finds no popover
        // to close.
        ASSERT_NE(scene.webForm, nullptr);
        pane = scene.webForm;
        if (!scene.showActive()) {
            GTEST_SKIP() << "the platform did not activate the window";
        }
    }
    void TearDown() override {
        if (popover) {
            // Waits for the deletion, which does not come at once, so that the popover is gone
            // before the scene members are destroyed.
            pane->dismissController(popover);
            EXPECT_TRUE(waitUntil([this] { return popover.isNull(); }));
        }
    }

    // Shows a login with this password and presses the real reveal button. Returns null unless
    // exactly one controller is presented and it is the popover, so an earlier popover must be
    // gone before the next call.
    PopoverLabelViewController* reveal(const QString& password) {
        scene.detail->showItem(FakeItem::login(
            "Login", {{"fields", {{{"name", "password"}, {"value", password.toStdString()}}}}}));
        pane->view()->findChild<QAbstractButton*>(QStringLiteral("passwordRevealButton"))->click();
        const auto presented = pane->presentedViewControllers();
        popover = presented.size() == 1
                      ? dynamic_cast<PopoverLabelViewController*>(presented.front())
                      : nullptr;
        if (popover) {
            // The geometry and focus of the popover can be relied on only once its window is on
            // the screen.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popover->presentationWindow()));
        }
        return popover;
    }
    bool closed() const { return popover.isNull(); }

    LoadedDetail scene = loadDetailScene();
    webforms_WebFormViewController* pane = nullptr;
    // Turns null by itself when the popover is deleted; that is what closed() reads.
    QPointer<PopoverLabelViewController> popover;
};

// The whole secret can be seen: every line of it lies within the view, or the view scrolls.
bool showsAllOrScrolls(SecretTextView& text) {
    // The document's height counts lines, not pixels, hence the product with the line spacing. One
    // line of tolerance is allowed: 3 lines of 16 pixels make 48, which passes in a viewport of 32
    // or more. A vertical scroll range above zero is enough by itself.
    return text.verticalScrollBar()->maximum() > 0 ||
           text.document()->size().height() * text.fontMetrics().lineSpacing() <=
               text.viewport()->height() + text.fontMetrics().lineSpacing();
}

TEST_F(RevealPopover, StaysOnTheScreenAtItsRightEdgeAndWithAHugeSecret) {
    QScreen* screen = pane->view()->screen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // The window at the screen's right edge: the popover, placed below the reveal button, would
    // run off it.
    QWidget* window = pane->view()->window();
    // QRect::right() is the last pixel inside, so the 1 makes the edges meet: on a screen 0 to
    // 1919 wide, a window of 800 goes to 1919 - 800 + 1 = 1120 and covers 1120 to 1919.
    window->move(available.right() - window->width() + 1, available.top());
    // Gives the window system time to carry out the move, since the popover is placed from the
    // button's position on the screen.
    QTest::qWait(20);
    // A text with spaces, 3000 wide letters with no place to break, and a short one: the first can
    // wrap between words, the second has to wrap inside a word and may need scrolling.
    for (const QString& secret :
         {QStringLiteral("correct horse battery staple, and then some more words"),
          QString(3000, u'W'), QStringLiteral("short")}) {
        SCOPED_TRACE(secret.size());
        PopoverLabelViewController* shown = reveal(secret);
        ASSERT_NE(shown, nullptr);
        QWidget* frame = shown->presentationWindow();
        EXPECT_TRUE(available.contains(frame->geometry()))
            << "within the screen " << frame->geometry().x() << "," << frame->geometry().y() << " "
            << frame->geometry().width() << "x" << frame->geometry().height() << " of "
            << available.width() << "x" << available.height();
        SecretTextView* text = shown->label();
        EXPECT_EQ(text->text(), secret) << "the whole secret";
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << "wrapped, nothing off the side";
        EXPECT_TRUE(showsAllOrScrolls(*text));
        pane->dismissController(shown);
        // The next round's reveal() accepts a single presented controller, so this one has to be
        // gone first.
        ASSERT_TRUE(waitUntil([this] { return closed(); }));
    }
}

TEST_F(RevealPopover, FitsItsPaneAndShowsAPinOnOneLine) {
    QWidget* window = pane->view()->window();
    // Narrower than the screen, so that the pane and not the screen limits the popover.
    const QRect available = pane->view()->screen()->availableGeometry();
    // On a screen 1920 wide the window gets 1440, which leaves 480 pixels that a popover limited
    // by the screen alone could wrongly use.
    window->setGeometry(QRect(available.topLeft(), QSize(available.width() * 3 / 4, 500)));
    QTest::qWait(20);
    // 49 digits have to fit on one line and 243 have to wrap, so the two lengths lie on either
    // side of the pane's width.
    for (const int length : {49, 243}) {
        SCOPED_TRACE(length);
        PopoverLabelViewController* shown = reveal(QString(length, u'7'));
        ASSERT_NE(shown, nullptr);
        // The popover is a window of its own, so both rectangles are compared in screen
        // coordinates.
        const QRect paneArea(pane->view()->mapToGlobal(QPoint(0, 0)), pane->view()->size());
        const QRect frame = shown->presentationWindow()->geometry();
        SecretTextView* text = shown->label();
        EXPECT_LE(frame.width(), paneArea.width()) << "never wider than the pane";
        EXPECT_GE(frame.left(), paneArea.left());
        EXPECT_LE(frame.right(), paneArea.right());
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "room enough: no scrolling";
        // The document's height is already a number of lines, so it needs no division by the line
        // height.
        const int lines = static_cast<int>(text->document()->size().height());
        if (length == 49) {
            EXPECT_EQ(lines, 1) << "a PIN that fits stays on one line";
        } else {
            EXPECT_GT(lines, 1) << "wrapped within the pane";
        }
        // Below the row of the pressed button, so its Copy and Reveal stay uncovered.
        const QWidget* button =
            pane->view()->findChild<QAbstractButton*>(QStringLiteral("passwordRevealButton"));
        const QRect pressed(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_FALSE(frame.intersects(pressed));
        pane->dismissController(shown);
        ASSERT_TRUE(waitUntil([this] { return closed(); }));
    }
}

TEST_F(RevealPopover, AWindowShortcutClosesItAndActs) {
    QWidget* window = pane->view()->window();
    // The shortcut belongs to the window behind the popover, while the keys below are sent to the
    // popover's text: the key has to close the popover and still reach the action.
    auto* find = new QAction(window);
    find->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F));
    window->addAction(find);
    int found = 0;
    QObject::connect(find, &QAction::triggered, window, [&found] { ++found; });
    PopoverLabelViewController* shown = reveal(QStringLiteral("secret"));
    ASSERT_NE(shown, nullptr);
    // The text's own Copy stays with it.
    QTest::keyClick(shown->label(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(closed());
    QTest::keyClick(shown->label(), Qt::Key_F, Qt::ControlModifier);
    // Exactly one: the key must neither be swallowed by the closing nor act twice.
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(waitUntil([this] { return closed(); }));
    // The connection refers to the local counter, so the action goes before the counter does.
    delete find;
}

TEST(RevealPopoverPlacement, FitsASmallScreen) {
    // Covers x from 100 up to 420 and y from 50 up to 250. A frame 100 wide can thus start at 320
    // at the latest, and one 40 high at 210, which are the values expected below.
    const QRect screen(100, 50, 320, 200);
    struct Case {
        QRect wanted;
        QRect fitted;
    };
    for (const Case& tested : {
             Case{{120, 60, 100, 40}, {120, 60, 100, 40}},  // fits: left alone
             Case{{380, 60, 100, 40}, {320, 60, 100, 40}},  // off the right: moved left
             Case{{0, 230, 100, 40}, {100, 210, 100, 40}},  // off the bottom left: moved in
             Case{{150, 60, 900, 40}, {100, 60, 320, 40}},  // too wide: narrowed
             Case{{150, 100, 50, 600}, {150, 50, 50, 200}}, // too tall: shortened
             Case{{-500, -500, 999, 999}, {100, 50, 320, 200}},
         }) {
        // Size comes before position: a width of 900 is cut to 320, and then only x = 100 keeps
        // the frame inside. The last case is cut both ways and fills the screen exactly.
        const QRect fitted = PopoverLabelViewController::fittedGeometry(tested.wanted, screen);
        EXPECT_EQ(fitted, tested.fitted) << tested.wanted.x() << "," << tested.wanted.y();
        EXPECT_TRUE(screen.contains(fitted));
    }
}

// Renders one character in the font, for comparing glyphs.
QImage glyph(const QFont& font, QChar character) {
    QImage image(40, 40, QImage::Format_Grayscale8);
    // A new QImage has undefined pixels. Without the fill two equal glyphs could differ by
    // leftover memory, and the comparison would prove nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QString(character));
    return image;
}

// What matters is what the reader sees: every character as wide as any other, and the lookalikes
// drawn differently. Not QFontInfo::fixedPitch: Qt 6.4 reports Noto Sans Mono (what fontconfig
// picks for monospace once fonts-noto-mono is installed) as not fixed-pitch, although its glyphs
// all have one advance.
TEST(RevealPopoverFont, IsFixedWidthAndTellsLookalikesApart) {
    auto popover = loadScene<PopoverLabelViewController>("Popover");
    ASSERT_NE(popover, nullptr);
    ASSERT_NE(popover->label(), nullptr);
    const QFont font = popover->label()->font();
    const std::string family = QFontInfo(font).family().toStdString();
    const QFontMetrics metrics(font);
    const QString lookalikes = QStringLiteral("l1I|0O");
    for (QChar one : QStringLiteral("iIl1WMm0O|.")) {
        // Every advance is measured against that of W, so wide letters, thin ones and punctuation
        // must all agree with one value.
        EXPECT_EQ(metrics.horizontalAdvance(one), metrics.horizontalAdvance(QLatin1Char('W')))
            << QString(one).toStdString() << " in " << family;
    }
    // Six characters give 6 x 5 = 30 ordered pairs. Two images are equal only if all their pixels
    // are, so a single differing pixel tells a pair apart.
    for (QChar one : lookalikes) {
        for (QChar other : lookalikes) {
            if (one != other) {
                EXPECT_NE(glyph(font, one), glyph(font, other))
                    << QString(one).toStdString() << " looks like " << QString(other).toStdString()
                    << " in " << family;
            }
        }
    }
}

TEST_F(RevealPopover, EscapeClosesIt) {
    ASSERT_NE(reveal(QStringLiteral("s3cret")), nullptr);
    // The key below is sent straight to the text, so this line is what shows that a real Escape
    // would arrive there.
    ASSERT_EQ(QApplication::focusWidget(), popover->label()) << "the text has the focus";
    QTest::keyClick(popover->label(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([this] { return closed(); }));
}

TEST_F(RevealPopover, FocusLossClosesIt) {
    ASSERT_NE(reveal(QStringLiteral("s3cret")), nullptr);
    pane->usernameField()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(waitUntil([this] { return closed(); })) << "another widget took the focus";

    // The first popover is gone by now, so the second reveal starts afresh and tests the other way
    // of losing focus: to a different window instead of a different widget.
    ASSERT_NE(reveal(QStringLiteral("s3cret")), nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(waitUntil([this] { return closed(); })) << "another window became active";
}

TEST_F(RevealPopover, SelectionCopiesCarryTheHint) {
    ASSERT_NE(reveal(QStringLiteral("pa55-w0rd")), nullptr);
    SecretTextView* text = popover->label();
    // A known old value: if the copy did nothing, the comparison would find "before" and fail.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(text, Qt::Key_End);
    // Four steps back from the end of "pa55-w0rd" select "w0rd", a part that cannot be mistaken
    // for a copy of the whole.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(text, Qt::Key_Left, Qt::ShiftModifier);
    }
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("w0rd")) << "Ctrl+C";
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));

    // The context menu's Copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    text->selectAll();
    // Queued before the event is sent, because it has to run while the menu is open. It picks the
    // first action and closes the menu, so that the test can go on.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->actions().isEmpty());
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            text->viewport()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(text->viewport(), &event);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pa55-w0rd")) << "menu Copy";
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    EXPECT_FALSE(closed()) << "the menu does not close the popover";
}

// What Qt itself would copy of a selection (the primary selection, a drag) is nothing.
class ExposedSecretTextView : public SecretTextView {
public:
    using SecretTextView::createMimeDataFromSelection;
};

// Calls the protected function by which Qt fetches a selection for its own copies and drags. The
// result must exist but offer no format, so the receiver gets nothing. With undo off, the document
// keeps no earlier text to go back to.
TEST(SecretText, GivesTheSelectionToNoCopyButThePasteboard) {
    ExposedSecretTextView text;
    text.setText(QStringLiteral("top secret"));
    text.selectAll();
    // The function hands over a new object, which the caller has to delete.
    const std::unique_ptr<QMimeData> data(text.createMimeDataFromSelection());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->formats().isEmpty());
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_FALSE(text.isUndoRedoEnabled());
}

} // namespace
} // namespace detailtests
