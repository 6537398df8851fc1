#pragma once

#include <QLineEdit>

class QKeyEvent;

// A one-line search field: Escape clears what was typed (and is passed on when there is nothing
// to clear), Down asks to move into the results (downPressed), and a clear button shows while it
// holds text. Put it in a form as a QLineEdit promoted to SearchField.
class SearchField : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchField(QWidget* parent = nullptr);

signals:
    // Down was pressed in the field: whoever shows the results takes the focus.
    void downPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
