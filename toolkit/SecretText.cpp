#include "toolkit/SecretText.h"

#include <QLineEdit>

bool SecretText::overwrite(QString& text) {
    if (text.isEmpty() || !text.isDetached()) {
        return false;
    }
    // fill() writes into the buffer in place when it is not shared.
    text.fill(QChar(u'\0'));
    return true;
}

void SecretText::wipe(QString& text) {
    overwrite(text);
    text = QString();
}

void SecretText::clear(QLineEdit* field) {
    if (field == nullptr) {
        return;
    }
    // Shares the field's buffer; once the field holds an empty text, this is its last holder.
    QString previous = field->text();
    field->setText(QString());
    wipe(previous);
}
