#include "detail/LongTextLabel.h"

#include <QFontMetrics>

LongTextLabel::LongTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QSize LongTextLabel::sizeHint() const {
    // QLabel's preferred width for wrapped text: about 80 average characters. The height comes
    // from heightForWidth at the width the layout gives.
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    return {metrics.averageCharWidth() * 80 + margins.left() + margins.right(),
            metrics.lineSpacing() + margins.top() + margins.bottom()};
}

QSize LongTextLabel::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    return {metrics.averageCharWidth() * 8 + margins.left() + margins.right(),
            metrics.lineSpacing() + margins.top() + margins.bottom()};
}
