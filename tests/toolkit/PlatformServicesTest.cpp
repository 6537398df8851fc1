/*
 * Checks three small desktop services: alerts that can be answered in advance, text put on the
 * clipboard, and a fading message shown over a widget. The alert and clipboard tests work on
 * process-wide state, so they leave no pending answers and an empty clipboard behind. The
 * ProgressHud tests run over a real shown pane and wait on the event loop for fades, with time
 * limits instead of fixed moments wherever a fade has to finish.
 */
#include "toolkit/Alert.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ProgressHud.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>

namespace {

// Each runModal() uses up one prepared answer and records its text, so the pending count goes 2,
// 1, 0 and the texts come back in call order.
TEST(AlertTest, AnswersAlertsInAdvanceAndRecordsTheirTexts) {
    Alert::answerNextAlerts(2);
    Alert::runModal(QStringLiteral("Failed to open contents.js"));
    EXPECT_EQ(Alert::pendingAnswers(), 1);
    Alert::runModal(QStringLiteral("Unknown error"));
    EXPECT_EQ(Alert::pendingAnswers(), 0);
    EXPECT_EQ(Alert::takeAnsweredTexts(), (QStringList{QStringLiteral("Failed to open contents.js"),
                                                       QStringLiteral("Unknown error")}));
    // Taking the texts also empties the record.
    EXPECT_TRUE(Alert::takeAnsweredTexts().isEmpty());

    Alert::answerNextAlerts(3);
    // The call sets the count rather than adding to it: 3 followed by 0 leaves 0, so no answer is
    // left over for another test.
    Alert::answerNextAlerts(0);
    EXPECT_EQ(Alert::pendingAnswers(), 0);
}

// The extra MIME entry is the KDE convention by which clipboard managers recognise a password. The
// texts cover a tab with trailing white space, an empty string and non-ASCII characters, none of
// which may be trimmed or altered.
TEST(PasteboardTest, WritesExactlyTheTextWithThePasswordManagerHint) {
    for (const QString& text :
         {QStringLiteral("correct horse\tbattery staple \n"), QString(), QStringLiteral("ü€")}) {
        // Clearing first keeps the text of the round before from satisfying the checks.
        Pasteboard::clearContents();
        Pasteboard::writeString(text);
        const QMimeData* contents = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(contents, nullptr);
        EXPECT_EQ(contents->text(), text);
        EXPECT_EQ(contents->data(QStringLiteral("x-kde-passwordManagerHint")),
                  QByteArrayLiteral("secret"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    }
    Pasteboard::clearContents();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

class ProgressHudTest : public ::testing::Test {
protected:
    // The pane must be shown, since a child widget is not visible while its parent is hidden.
    void SetUp() override {
        pane.resize(400, 300);
        pane.show();
    }

    // Runs the event loop until the HUD is hidden and returns false if that takes more than 2000
    // ms.
    static bool fadedOut(const ProgressHud& hud) {
        return QTest::qWaitFor([&] { return hud.isHidden(); }, 2000);
    }

    QWidget pane;
};

TEST_F(ProgressHudTest, ASecondLineShowsOnlyWhileItHasText) {
    // The pane owns the HUD as its parent, so no delete is needed.
    auto* hud = new ProgressHud(&pane);
    hud->setMode(ProgressHud::Mode::Text);
    hud->setLabelText(QStringLiteral("Copied to clipboard"));
    hud->showAnimated(false);
    // The one-line height is the reference: the HUD must grow with a second line and return to
    // exactly this height once that text is empty.
    const int oneLine = hud->height();
    hud->setDetailsLabelText(QStringLiteral("Cleared in 30 seconds"));
    EXPECT_EQ(hud->detailsLabelText(), QStringLiteral("Cleared in 30 seconds"));
    EXPECT_EQ(hud->accessibleDescription(), QStringLiteral("Cleared in 30 seconds"));
    EXPECT_GT(hud->height(), oneLine);
    EXPECT_EQ(hud->labelText(), QStringLiteral("Copied to clipboard"));
    hud->setDetailsLabelText(QString());
    EXPECT_EQ(hud->height(), oneLine);
}

TEST_F(ProgressHudTest, ShowsTextCentredOverItsParentAndFadesOut) {
    ProgressHud* hud = ProgressHud::showHUDAddedTo(&pane, true);
    hud->setMode(ProgressHud::Mode::Text);
    hud->setLabelText(QStringLiteral("Copied to clipboard"));

    EXPECT_EQ(hud->parentWidget(), &pane);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->labelText(), QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(hud->accessibleName(), QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(hud->geometry().center(), pane.rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return hud->opacity() == 1.0; }, 2000));

    pane.resize(600, 500);
    // Lets pending events run, so that the HUD can follow its resized parent.
    QCoreApplication::processEvents();
    EXPECT_EQ(hud->geometry().center(), pane.rect().center());

    hud->hideAnimated(true);
    EXPECT_TRUE(hud->isVisible()) << "still fading";
    EXPECT_TRUE(fadedOut(*hud));
    EXPECT_EQ(hud->parentWidget(), &pane) << "stays in its parent";
    // Hiding neither deletes nor duplicates the HUD; the pane still has exactly one.
    EXPECT_EQ(pane.findChildren<ProgressHud*>().size(), 1);
}

TEST_F(ProgressHudTest, CanBeShownAgainAfterHiding) {
    ProgressHud* hud = ProgressHud::showHUDAddedTo(&pane, false);
    hud->setMode(ProgressHud::Mode::Text);
    hud->setLabelText(QStringLiteral("Copied to clipboard"));
    // Without animation the HUD is fully opaque at once, with no need to run the event loop.
    EXPECT_EQ(hud->opacity(), 1.0);
    hud->hideAnimated(false);
    EXPECT_TRUE(hud->isHidden());
    EXPECT_EQ(hud->opacity(), 0.0);

    hud->showAnimated(true);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->labelText(), QStringLiteral("Copied to clipboard")) << "label kept";
    EXPECT_TRUE(QTest::qWaitFor([&] { return hud->opacity() == 1.0; }, 2000));

    // Showing again while it fades out turns the fade around: it stays shown.
    hud->hideAnimated(true);
    hud->showAnimated(true);
    // Twice the fade time is long enough for the abandoned fade-out to have ended and hidden the
    // HUD, had it not been turned around.
    QTest::qWait(ProgressHud::fadeMilliseconds * 2);
    EXPECT_TRUE(hud->isVisible());
    // On a loaded machine the turned-around fade may still be running: wait for its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hud->opacity() == 1.0; }, 2000));
}

} // namespace
