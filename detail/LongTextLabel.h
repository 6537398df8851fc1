#pragma once

#include <QLabel>
#include <QSize>

// A label for a long text (a pasted log, a key file in a note). A word-wrapping QLabel lays its
// whole text out again for each size hint it is asked for (at its preferred width, at no width
// limit, at no width at all), before the layout asks for its height at the width it gets: each
// a full shaping of the text. This one answers the hints from its font alone, so a long text is
// laid out only at the widths it is shown at.
class LongTextLabel : public QLabel {
    Q_OBJECT

public:
    // From this length on, a paragraph is a LongTextLabel; shorter ones keep QLabel's own hints.
    static constexpr qsizetype minimumLength = 16 * 1024;

    explicit LongTextLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
