#pragma once

#include <QLabel>

class QFocusEvent;
class QKeyEvent;

// A label whose link the keyboard reaches in one step. Put it in a form as a QLabel promoted to
// LinkLabel (header "toolkit/LinkLabel.h"), with Qt::LinksAccessibleByKeyboard among its text
// interaction flags.
//
// A QLabel takes the focus from Tab with nothing drawn focused and frames its first link only at
// the second Tab. This one frames its first link (its last one from Shift+Tab) as soon as Tab,
// Shift+Tab or its buddy's mnemonic gives it the focus, and activates the framed link on Space as
// QLabel does on Return and Enter: through linkActivated, as a click does. Shift+Tab on a link
// that starts the text leaves the label (QLabel would frame that link again and again). Whether
// a label without a link is a tab stop at all is its focus policy's matter.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool showsLink() const;
};
