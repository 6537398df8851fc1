/*
 * Draws the field in layers on each repaint: the style's panel, then the placeholder or a run of
 * mask characters, then the selection over that run, and last the cursor. Horizontal positions are
 * multiples of one mask character's advance, so they follow from counts alone. The scroll offset
 * is kept between repaints, and scrolledFor adjusts it before the text is placed.
 */
#include "toolkit/MaskedLineEdit.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit's own margins between the panel's contents rectangle and the text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

} // namespace

MaskedLineEdit::MaskedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
}

// Moves the stored scroll no further than the cursor needs. With width 100 and content 250, a
// cursor at 180 gives 80; going back to 120 leaves 80, and going on to 60 gives 60.
int MaskedLineEdit::scrolledFor(int cursorX, int contentWidth, int width) {
    if (contentWidth <= width) {
        m_scroll = 0;
    } else if (cursorX < m_scroll) {
        m_scroll = cursorX;
    } else if (cursorX > m_scroll + width) {
        m_scroll = cursorX - width;
    }
    // Text can shrink while scrolled: at scroll 150 and width 100, content cut from 250 to 200
    // brings the scroll down to 100, so no gap opens at the right.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, contentWidth - width));
    return m_scroll;
}

void MaskedLineEdit::paintEvent(QPaintEvent* event) {
    if (echoMode() == QLineEdit::Normal) {
        // The user asked to see the text (the unlock scene's eye): Qt paints it as typed.
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins());
    area.adjust(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    painter.setClipRect(area);

    const QFontMetrics metrics = fontMetrics();
    const int top = area.top() + (area.height() - metrics.height() + 1) / 2;
    const int baseline = top + metrics.ascent();
    // The length only, from text(), which shares the field's own buffer (no character is
    // copied).
    const auto length = static_cast<int>(text().size());
    // No return here: an empty field still gets its cursor below, at the left edge.
    if (length == 0) {
        m_scroll = 0;
        if (!placeholderText().isEmpty()) {
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(QPoint(area.left(), baseline),
                             metrics.elidedText(placeholderText(), Qt::ElideRight, area.width()));
        }
    }

    const auto mask =
        QChar(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &panel, this));
    const int advance = metrics.horizontalAdvance(mask);
    const int cursorX = cursorPosition() * advance;
    // One pixel is held back so that a cursor at the very end, with the text scrolled fully, still
    // falls on the last column inside the clip.
    const int left = area.left() - scrolledFor(cursorX, length * advance, area.width() - 1);

    if (length > 0) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPoint(left, baseline), QString(length, mask));
    }
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int count = selectionLength();
        const QRect selected(left + start * advance, top, count * advance, metrics.height());
        painter.fillRect(selected, palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(QPoint(selected.left(), baseline), QString(count, mask));
    }
    if (hasFocus() && !isReadOnly()) {
        const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
        painter.fillRect(QRect(left + cursorX, top, std::max(1, cursorWidth), metrics.height()),
                         palette().brush(QPalette::Text));
    }
}
