#pragma once

#include <QWidget>

class QLabel;

// Shows a label as an error: the style's error colour (a red that reads on the palette's window
// colour), an error icon before it that shows and hides with it. Takes the label's place in its
// parent's layout.
class ErrorLine : public QWidget {
    Q_OBJECT

public:
    // Puts `label` into a new error line where it stood; nullptr when it has no layout to stand in.
    static ErrorLine* wrap(QLabel* label);

    // The error colour for text on `window`.
    static QColor errorColour(const QColor& window);

    QLabel* icon() const { return m_icon; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ErrorLine(QLabel* label, QWidget* parent);

    // Compared with as a QObject only: its events also come while it is being destroyed.
    QObject* m_label;
    QLabel* m_icon;
};
