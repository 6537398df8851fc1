#include "detail/SelectionCopyFilter.h"

#include "detail/LongTextView.h"
#include "detail/WrapAnywhere.h"
#include "toolkit/Pasteboard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

SelectionCopyFilter::SelectionCopyFilter(QObject* parent) : QObject(parent) {}

void SelectionCopyFilter::watch(QWidget* field) {
    if (field != nullptr) {
        field->installEventFilter(this);
    }
}

QString SelectionCopyFilter::copyableSelection(const QObject* field) {
    if (const auto* lineEdit = qobject_cast<const QLineEdit*>(field)) {
        return lineEdit->echoMode() == QLineEdit::Normal ? lineEdit->selectedText() : QString();
    }
    if (const auto* label = qobject_cast<const QLabel*>(field)) {
        // Without the break opportunities the rows put into long values.
        return WrapAnywhere::plain(label->selectedText());
    }
    if (const auto* view = qobject_cast<const LongTextView*>(field)) {
        return view->selectedText();
    }
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(field)) {
        return edit->textCursor().selection().toPlainText();
    }
    return {};
}

bool SelectionCopyFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Every key of the platform's Copy (Ctrl+C, and Ctrl+Insert on X11), not Ctrl+C alone: a
    // field's own copy would bypass the Pasteboard.
    if (key->keyCombination() != copyKey && !key->matches(QKeySequence::Copy)) {
        return QObject::eventFilter(watched, event);
    }
    const QString selection = copyableSelection(watched);
    if (type == QEvent::ShortcutOverride) {
        // Accepting keeps the key for the field (the key press follows); leaving the override
        // unaccepted hands it to the window's shortcuts.
        key->setAccepted(!selection.isEmpty());
        return true;
    }
    if (selection.isEmpty()) {
        return QObject::eventFilter(watched, event);
    }
    Pasteboard::clearContents();
    Pasteboard::writeString(selection);
    key->accept();
    return true;
}
