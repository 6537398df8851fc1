#include "detail/LongTextView.h"

#include <algorithm>
#include <vector>

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QTimer>

namespace {

// The box shows this many lines before it scrolls.
constexpr int kShownLines = 20;

// The user state of a block that continues the line of the block before it.
constexpr int kContinuesLine = 1;

} // namespace

LongTextView::LongTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContextMenuPolicy(Qt::NoContextMenu);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LongTextView::sizeHint() const {
    const int frame = 2 * frameWidth();
    const int margins = static_cast<int>(2 * document()->documentMargin());
    return {QPlainTextEdit::sizeHint().width(),
            (kShownLines * fontMetrics().lineSpacing()) + frame + margins};
}

void LongTextView::showText(const QString& text) {
    clear();
    m_pending = text;
    m_added = 0;
    m_lastBlockLength = 0;
    addSlice();
}

void LongTextView::addQueuedSlice() {
    m_sliceQueued = false;
    addSlice();
}

void LongTextView::addSlice() {
    if (isComplete()) {
        return;
    }
    qsizetype end = std::min(m_added + sliceLength, m_pending.size());
    // Slices end after a line break where there is one, so that no line is laid out twice.
    if (end < m_pending.size()) {
        const qsizetype lineEnd = m_pending.lastIndexOf(u'\n', end - 1);
        if (lineEnd >= m_added) {
            end = lineEnd + 1;
        }
    }
    const bool first = m_added == 0;
    insertSlice(QStringView(m_pending).sliced(m_added, end - m_added));
    m_added = end;
    if (first) {
        // The view's cursor stood where the first slice went in, and went along to its end: the
        // reader starts at the top.
        moveCursor(QTextCursor::Start);
    }
    if (m_added == m_pending.size()) {
        m_pending.clear();
        m_added = 0;
        emit completed();
    } else if (!m_sliceQueued) {
        m_sliceQueued = true;
        QTimer::singleShot(0, this, &LongTextView::addQueuedSlice);
    }
}

void LongTextView::insertSlice(QStringView slice) {
    // The slice goes in with one insertion, its over-long lines broken into blocks: the document
    // lays out at once a block that an insertion changes alone, which for piece after piece of
    // one line cost as much as laying all of them out.
    QString blocks;
    blocks.reserve(slice.size() + (slice.size() / longestBlock) + 1);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    int blockNumber = cursor.blockNumber();
    std::vector<int> continuations;
    qsizetype position = 0;
    while (position < slice.size()) {
        const qsizetype lineEnd = slice.indexOf(u'\n', position);
        const qsizetype stop = lineEnd < 0 ? slice.size() : lineEnd;
        while (position < stop) {
            if (m_lastBlockLength == longestBlock) {
                blocks += u'\n';
                continuations.push_back(++blockNumber);
                m_lastBlockLength = 0;
            }
            const qsizetype piece = std::min(longestBlock - m_lastBlockLength, stop - position);
            blocks += slice.sliced(position, piece);
            m_lastBlockLength += piece;
            position += piece;
        }
        if (lineEnd >= 0) {
            blocks += u'\n';
            ++blockNumber;
            m_lastBlockLength = 0;
            position = lineEnd + 1;
        }
    }
    cursor.insertText(blocks);
    for (const int number : continuations) {
        document()->findBlockByNumber(number).setUserState(kContinuesLine);
    }
}

QString LongTextView::text() const {
    return textBetween(0, document()->characterCount() - 1);
}

QString LongTextView::selectedText() const {
    const QTextCursor cursor = textCursor();
    return cursor.hasSelection() ? textBetween(cursor.selectionStart(), cursor.selectionEnd())
                                 : QString();
}

QString LongTextView::textBetween(int start, int end) const {
    QString text;
    for (QTextBlock block = document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        const int blockStart = block.position();
        if (blockStart > start && block.userState() != kContinuesLine) {
            text += u'\n';
        }
        const int from = std::max(start, blockStart) - blockStart;
        const int to = std::min(end, blockStart + block.length() - 1) - blockStart;
        if (to > from) {
            text += block.text().sliced(from, to - from);
        }
    }
    return text;
}

QMimeData* LongTextView::createMimeDataFromSelection() const {
    // What a mouse selection puts on the X11 selection too.
    auto* selection = new QMimeData;
    selection->setText(selectedText());
    return selection;
}
