#pragma once

#include <QPlainTextEdit>
#include <QString>

class QContextMenuEvent;
class QKeyEvent;
class QMimeData;

// Shows a secret in clear, read-only, in the system's fixed-width font, wrapped anywhere (a
// password has no words) and scrolling when it is taller than the view may grow.
//
// Its text can be selected with the mouse and the keyboard, and a selection is copied only
// through the Pasteboard, so that the copy carries the password-manager hint: Copy
// (QKeySequence::Copy, Ctrl+C) and the context menu's Copy write the selection there. Qt itself
// copies a text edit's selection in two more ways, both through createMimeDataFromSelection: the
// X11 primary selection, set whenever text is selected, and a drag. No clipboard clearing covers
// the primary selection and no hint can keep it out of a clipboard manager's history, so here
// both get empty data: selecting a secret leaves nothing in the primary selection.
class SecretTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SecretTextView(QWidget* parent = nullptr);
    ~SecretTextView() override;

    // The text shown (QLabel's names, for the label this view replaces).
    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    // The widest the text may be laid out before it wraps, in pixels; the size hint follows the
    // text up to it. 0 (the default) lays the text out in one line per line of the text.
    int maximumTextWidth() const { return m_maximumTextWidth; }
    void setMaximumTextWidth(int width);
    // The tallest the size hint grows; taller text scrolls. 0 (the default): no limit.
    int maximumTextHeight() const { return m_maximumTextHeight; }
    void setMaximumTextHeight(int height);

    // Writes the selected text to the Pasteboard; does nothing without a selection.
    void copySelection();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A selection was copied.
    void copied();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QSize textSize(int width) const;

    int m_maximumTextWidth = 0;
    int m_maximumTextHeight = 0;
};
