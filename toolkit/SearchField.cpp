/*
 * A line edit that handles plain Escape and Down itself and leaves other keys to QLineEdit.
 */
#include "toolkit/SearchField.h"

#include <QKeyEvent>

SearchField::SearchField(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier counts as plain, so the keypad's Down works too; Shift+Down goes to
    // QLineEdit.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Down) {
        emit downPressed();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
