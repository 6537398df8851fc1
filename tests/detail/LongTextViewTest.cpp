/*
 * Checks that a long text survives being cut up for display. The view splits overlong lines into
 * blocks of at most longestBlock characters and adds the text slice by slice from the event loop,
 * yet a selection has to give back the original. Tests therefore call showText, let fillIn run the
 * event loop until the view is complete, and then compare. The last test reaches the view through
 * ItemFieldRows, which uses it for notes above a length limit.
 */
#include "detail/LongTextView.h"

#include "detail/ItemFieldRows.h"
#include "tests/detail/ClipboardProbe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace detailtests;
using namespace Qt::StringLiterals;

namespace {

// The view adds its remaining slices from the event loop, so events have to be processed here for
// isComplete to become true.
void fillIn(const LongTextView& view) {
    while (!view.isComplete()) {
        QApplication::processEvents();
    }
}

// Reads through the view's selectedText because the document itself contains extra block breaks
// that are not in the text. The selection stays in place afterwards, which the Ctrl+C check relies
// on.
QString selectAll(LongTextView& view) {
    QTextCursor all(view.document());
    all.select(QTextCursor::Document);
    view.setTextCursor(all);
    return view.selectedText();
}

// Returns at least size characters, rounded up to a whole line and ending in a line break. The
// numbered lines make a lost or swapped slice show up in a comparison.
QString lines(qsizetype size) {
    QString text;
    for (int line = 0; text.size() < size; ++line) {
        text += QStringLiteral("line %1 of a long note\n").arg(line);
    }
    return text;
}

} // namespace

TEST(LongTextView, GivesBackEveryTextAsWrittenWhateverItsBlocks) {
    constexpr qsizetype block = LongTextView::longestBlock;
    constexpr qsizetype slice = LongTextView::sliceLength;
    // The lengths sit around the two limits. A line of exactly one block needs no cut while one
    // character more does, and 3 * block + 17 leaves a short remainder after three full blocks.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"lines over several slices", lines((2 * slice) + 100)},
        {"one unbroken line of several blocks", QString((3 * block) + 17, u'k')},
        {"a line of exactly a block, then one longer",
         QString(block, u'a') + u'\n' + QString(block + 1, u'b')},
        {"an unbroken line across slices", QString(slice + 5000, u'k') + u'\n' + lines(100)},
        {"empty lines and a final line break",
         u"\n\n"_s + QString(block * 2, u'x') + u"\n\nend\n"_s + lines(slice)},
    };
    for (const auto& each : cases) {
        LongTextView view;
        view.showText(each.text);
        fillIn(view);
        EXPECT_EQ(selectAll(view), each.text) << each.name;
        // QTextBlock::length counts the block's separator as well, hence the 1 taken off before
        // comparing with the limit.
        for (QTextBlock b = view.document()->firstBlock(); b.isValid(); b = b.next()) {
            ASSERT_LE(b.length() - 1, block) << each.name << ": block " << b.blockNumber();
        }
    }
}

TEST(LongTextView, ASelectionAcrossTheBlocksOfOneLineHasNoBreak) {
    constexpr int block = static_cast<int>(LongTextView::longestBlock);
    LongTextView view;
    view.showText(QString(block, u'a') + QString(10, u'b') + u"\nnext"_s);
    fillIn(view);
    // The document has a block break after the 'a's (one position) and after the 'b's.
    QTextCursor cursor(view.document());
    // Covers six positions: two 'a's, the inserted break at position block, and three 'b's. The
    // break is not part of the text, so five characters come back.
    cursor.setPosition(block - 2);
    cursor.setPosition(block + 4, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    EXPECT_EQ(view.selectedText(), u"aabbb"_s);
    // The 'b's take positions block + 1 to block + 10, and the written line break is at block +
    // 11. This range therefore holds two 'b's, that break and "ne", and here the break must be
    // kept.
    cursor.setPosition(block + 9);
    cursor.setPosition(block + 14, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    EXPECT_EQ(view.selectedText(), u"bb\nne"_s);
}

TEST(LongTextView, FillsInFromTheEventLoopAndANewTextReplacesTheOld) {
    LongTextView view;
    QSignalSpy completed(&view, &LongTextView::completed);
    view.showText(QString(3 * LongTextView::sliceLength, u'o'));
    EXPECT_FALSE(view.isComplete()) << "the rest waits for the event loop";
    EXPECT_LT(view.document()->characterCount(), 2 * LongTextView::sliceLength);
    const QString newer = lines(2 * LongTextView::sliceLength);
    // Replaces the text while the first one is still being filled in. Its outstanding slices must
    // be dropped, or 'o's would end up in the new text.
    view.showText(newer);
    fillIn(view);
    // Checked before selectAll, which moves the cursor. Adding slices must not scroll the view or
    // carry the cursor along.
    EXPECT_EQ(view.verticalScrollBar()->value(), 0) << "the reader starts at the top";
    EXPECT_EQ(view.textCursor().position(), 0);
    EXPECT_EQ(selectAll(view), newer);
    // The abandoned text does not report completion; the one signal belongs to the newer text.
    EXPECT_EQ(completed.count(), 1);
}

TEST(LongTextView, ALongNoteIsShownInOneAndCopiesCarryTheHint) {
    QScrollArea area;
    auto* rows = new ItemFieldRows;
    area.setWidgetResizable(true);
    area.setWidget(rows);
    // One character above the limit is asked for, so this note gets a LongTextView while the short
    // one below stays an ordinary label.
    const QString note = lines(LongTextView::shortestText + 1);
    rows->addParagraph(QStringLiteral("Notes"), QStringLiteral("a short one"));
    rows->addParagraph(QStringLiteral("More notes"), note);
    area.resize(400, 300);
    area.show();
    QApplication::processEvents();
    ASSERT_EQ(rows->paragraphLabels().size(), 1);
    ASSERT_EQ(rows->longParagraphViews().size(), 1);
    LongTextView* view = rows->longParagraphViews().front();
    fillIn(*view);
    EXPECT_EQ(view->accessibleName(), QStringLiteral("More notes"));
    EXPECT_EQ(area.horizontalScrollBar()->maximum(), 0);
    // Maps the view's right edge into the viewport, to show that the view fits the 400 pixel wide
    // area instead of being cut off.
    EXPECT_LE(view->mapTo(area.viewport(), QPoint(view->width(), 0)).x(), area.viewport()->width());

    fillClipboard(QStringLiteral("before"));
    view->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(view->text(), note);
    EXPECT_EQ(selectAll(*view), note);
    // Copies the selection made by selectAll in the line before, and needs the focus set above.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), note);
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu) << "its Copy skips the hint";

    rows->clear();
    EXPECT_TRUE(rows->longParagraphViews().isEmpty());
    EXPECT_TRUE(rows->isEmpty());
}
