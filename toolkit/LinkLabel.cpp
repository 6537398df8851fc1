#include "toolkit/LinkLabel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        showsLink()) {
        // QLabel's answer to a Tab inside it: frame the next link (the first one, as none is
        // framed on entry), or the previous one.
        focusNextPrevChild(reason != Qt::BacktabFocusReason);
    }
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        hasSelectedText()) {
        // What QLabel does on Return: activate the link the selection starts on, if any.
        QKeyEvent activate(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QLabel::keyPressEvent(&activate);
        event->setAccepted(activate.isAccepted());
        return;
    }
    QLabel::keyPressEvent(event);
}

bool LinkLabel::focusNextPrevChild(bool next) {
    // Searching back from a link at position 0, QLabel finds that same link and keeps the focus.
    if (!next && hasSelectedText() && selectionStart() == 0) {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): QLabel's own search is the one that fails
        return QFrame::focusNextPrevChild(false);
    }
    return QLabel::focusNextPrevChild(next);
}

bool LinkLabel::showsLink() const {
    if (!(textInteractionFlags() & Qt::LinksAccessibleByKeyboard)) {
        return false;
    }
    const bool rich = textFormat() == Qt::RichText ||
                      (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (!rich) {
        return false;
    }
    QTextDocument document;
    document.setHtml(text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (!fragment.fragment().charFormat().anchorHref().isEmpty()) {
                return true;
            }
        }
    }
    return false;
}
