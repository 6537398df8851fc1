/*
 * Stands in front of Qt's accessibility update handler and replaces the text in change events of
 * masked line edits with asterisks. install() puts handleUpdate() in place and keeps the handler
 * it displaced. handleUpdate() rebuilds insert, remove and update events with masked text, and
 * forward() passes these and all other events on.
 */
#include "detail/PasswordAccessibilityGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

namespace {

QAccessible::UpdateHandler& previousHandler() {
    // A local static is initialised on first use, so this does not depend on the order in which
    // static objects are set up.
    static QAccessible::UpdateHandler handler = nullptr;
    return handler;
}

bool& installed() {
    static bool flag = false;
    return flag;
}

QLineEdit* maskedField(QAccessibleEvent* event) {
    QObject* object = event->object();
    // An event created from an accessible interface carries no object; the interface is asked for
    // it instead.
    if (object == nullptr) {
        if (QAccessibleInterface* interface = event->accessibleInterface()) {
            object = interface->object();
        }
    }
    auto* field = qobject_cast<QLineEdit*>(object);
    // Every echo mode but Normal counts as masked: Password, NoEcho and PasswordEchoOnEdit.
    if (field == nullptr || field->echoMode() == QLineEdit::Normal) {
        return nullptr;
    }
    return field;
}

QString masked(const QString& text) {
    // Keeps the length, so that the positions in the event still fit its text: "abc" becomes
    // "***".
    return QString(text.size(), u'*');
}

void forward(QAccessibleEvent* event) {
    if (QAccessible::UpdateHandler previous = previousHandler()) {
        previous(event);
        return;
    }
    // No handler before ours: the platform's bridge is reached through the default path, with
    // ours out of the way for the one call.
    QAccessible::installUpdateHandler(nullptr);
    // With handleUpdate() still installed, this call would come straight back here and recurse
    // without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&PasswordAccessibilityGuard::handleUpdate);
}

} // namespace

void PasswordAccessibilityGuard::install() {
    // A second installation would get handleUpdate() back as the previous handler, and forward()
    // would then call it forever.
    if (installed()) {
        return;
    }
    installed() = true;
    previousHandler() =
        QAccessible::installUpdateHandler(&PasswordAccessibilityGuard::handleUpdate);
}

bool PasswordAccessibilityGuard::isInstalled() {
    return installed();
}

void PasswordAccessibilityGuard::handleUpdate(QAccessibleEvent* event) {
    QLineEdit* field = maskedField(event);
    if (field == nullptr) {
        forward(event);
        return;
    }
    QObject* object = field;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* original = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent safe(object, original->changePosition(),
                                        masked(original->textInserted()));
        // The event's constructor works out a cursor position of its own, so the one reported by
        // the field is copied over it.
        safe.setCursorPosition(original->cursorPosition());
        forward(&safe);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto* original = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent safe(object, original->changePosition(),
                                        masked(original->textRemoved()));
        safe.setCursorPosition(original->cursorPosition());
        forward(&safe);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto* original = static_cast<QAccessibleTextUpdateEvent*>(event);
        // The two texts are masked separately, each at its own length: "ab" replaced by "xyz" is
        // reported as "**" and "***".
        QAccessibleTextUpdateEvent safe(object, original->changePosition(),
                                        masked(original->textRemoved()),
                                        masked(original->textInserted()));
        safe.setCursorPosition(original->cursorPosition());
        forward(&safe);
        return;
    }
    default:
        // Other event types, such as focus changes, go on as they came.
        forward(event);
        return;
    }
}

namespace {

// From the application's start, so that the unlock scene's password field is covered too.
void installAtStart() {
    PasswordAccessibilityGuard::install();
}
// Registers the function to run when the QCoreApplication object is constructed, before main() can
// build a window.
Q_COREAPP_STARTUP_FUNCTION(installAtStart)

} // namespace
