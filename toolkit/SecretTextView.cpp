#include "toolkit/SecretTextView.h"

#include "toolkit/Pasteboard.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextOption>

SecretTextView::SecretTextView(QWidget* parent) : QPlainTextEdit(parent) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    // This call chooses interaction flags of its own, so the explicit flags have to be set after
    // it.
    setReadOnly(true);
    // Without an undo stack, the document keeps no earlier text for undoing.
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

SecretTextView::~SecretTextView() = default;

void SecretTextView::setText(const QString& text) {
    setPlainText(text);
    updateGeometry();
}

// A negative width becomes 0, which means no limit.
void SecretTextView::setMaximumTextWidth(int width) {
    m_maximumTextWidth = std::max(0, width);
    updateGeometry();
}

void SecretTextView::setMaximumTextHeight(int height) {
    m_maximumTextHeight = std::max(0, height);
    updateGeometry();
}

// Measures with separate text layouts rather than the widget's document, so the result doesn't
// depend on the view's current width.
QSize SecretTextView::textSize(int width) const {
    // Each line of the text laid out as the view lays it out: wrapped anywhere at `width`, or
    // unwrapped for 0.
    const QFont shown = font();
    const QFontMetricsF metrics(shown);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    qreal widest = 0;
    int lines = 0;
    const QStringList paragraphs = text().split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, shown);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // With no wrap width, a line of a million pixels keeps a paragraph on one line in
            // practice.
            line.setLineWidth(width > 0 ? width : 1e6);
            widest = std::max(widest, line.naturalTextWidth());
            ++lines;
        }
        layout.endLayout();
    }
    const int textWidth = static_cast<int>(std::ceil(widest));
    // The width never exceeds the wrap width, and the height is never less than one line.
    return {width > 0 ? std::min(textWidth, width) : textWidth,
            static_cast<int>(std::ceil(std::max(1, lines) * metrics.lineSpacing()))};
}

QSize SecretTextView::sizeHint() const {
    // The document's margin on both sides, the frame's width on both sides, and what the text
    // edit keeps free at a line's end: the cursor, and the space of a line separator's mark
    // (whose glyph may come from a wider fallback font than the text's own).
    const QFontMetrics metrics = fontMetrics();
    const int lineEnd =
        std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(QChar(0x21B5))) +
        cursorWidth() + 1;
    const int margin =
        static_cast<int>(std::ceil(2 * document()->documentMargin())) + 2 * frameWidth() + lineEnd;
    const int available = m_maximumTextWidth > 0 ? std::max(1, m_maximumTextWidth - margin) : 0;
    QSize size = textSize(available) + QSize(margin, margin);
    if (m_maximumTextHeight > 0 && size.height() > m_maximumTextHeight) {
        // Too tall: it scrolls, so the scroll bar takes room from the text.
        size.setHeight(m_maximumTextHeight);
        size.setWidth(std::min(size.width() + verticalScrollBar()->sizeHint().width(),
                               std::max(m_maximumTextWidth, size.width())));
    }
    if (m_maximumTextWidth > 0) {
        size.setWidth(std::min(size.width(), m_maximumTextWidth));
    }
    return size;
}

QSize SecretTextView::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 4, metrics.lineSpacing()};
}

void SecretTextView::copySelection() {
    // The fragment's plain text has ordinary newlines, whereas QTextCursor::selectedText would
    // return Unicode paragraph separators.
    const QString selected = textCursor().selection().toPlainText();
    if (selected.isEmpty()) {
        return;
    }
    Pasteboard::clearContents();
    Pasteboard::writeString(selected);
    emit copied();
}

// Qt takes ownership of the returned object, so each call makes a new one.
QMimeData* SecretTextView::createMimeDataFromSelection() const {
    // Only the primary selection and drags ask for this (see the class comment): they get nothing.
    return new QMimeData;
}

bool SecretTextView::canInsertFromMimeData(const QMimeData* /*source*/) const {
    return false;
}

// Copy has to be caught before the base class sees it, since the base would build the clipboard
// data with createMimeDataFromSelection, which is empty here.
void SecretTextView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Replaces the standard menu, whose Copy would bypass copySelection. The enabled states are taken
// once, as the menu opens, and exec blocks until it closes, so the menu can live on the stack.
void SecretTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &SecretTextView::copySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(textCursor().hasSelection());
    QAction* selectAll = menu.addAction(tr("Select &All"), this, &QPlainTextEdit::selectAll);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setEnabled(!document()->isEmpty());
    menu.exec(event->globalPos());
    event->accept();
}
