/*
 * Appends every accessibility event that reaches the handler to one list shared by the whole
 * process, with text events reduced to a string, so a test clears the list before it sends its own
 * events.
 */
#include "tests/detail/AccessibilityRecorder.h"

namespace detailtests {

namespace {

void record(QAccessibleEvent* event) {
    QString text;
    switch (event->type()) {
    case QAccessible::TextInserted:
        text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        text = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        break;
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        // Both halves share one string: "old" replaced by "new!" is recorded as "old|new!".
        text = update->textRemoved() + u'|' + update->textInserted();
        break;
    }
    default:
        break;
    }
    AccessibilityRecorder::updates().append({event->type(), event->object(), text});
}

} // namespace

void AccessibilityRecorder::install() {
    QAccessible::installUpdateHandler(&record);
}

QList<AccessibilityRecorder::Update>& AccessibilityRecorder::updates() {
    // Created on first use, so it exists whenever the first event arrives.
    static QList<Update> recorded;
    return recorded;
}

} // namespace detailtests
