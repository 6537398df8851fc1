#pragma once

#include <QLineEdit>

class QPaintEvent;

// A password field that paints its mask itself. QLineEdit's own painting copies the clear text
// into a temporary string on every repaint (Qt 6.8 builds text() + the preedit text there) and
// frees it without wiping it; this field's painting reads only the length of the text and the
// cursor and selection positions, so no repaint copies the secret. It is a QLineEdit in
// Password echo mode in everything else (typing, editing keys, text()). Put it in a form as a
// QLineEdit promoted to MaskedLineEdit.
//
// It paints the style's panel, one mask character per character typed, the selection, a steady
// cursor while focused and the placeholder text while empty; text is always left-aligned. In
// Normal echo mode (the user chose to see the text) QLineEdit paints it.
class MaskedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MaskedLineEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The horizontal scroll, in pixels, that keeps the cursor inside `width` pixels.
    int scrolledFor(int cursorX, int contentWidth, int width);

    int m_scroll = 0;
};
