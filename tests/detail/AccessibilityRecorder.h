#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

namespace detailtests {

// An accessibility update handler, installed by the test main before the QApplication exists, so
// that it sits behind every handler installed later and sees what they pass on. (With the offscreen
// platform, Qt itself delivers no updates: only handlers that forward by hand reach it.)
class AccessibilityRecorder {
public:
    struct Update {
        QAccessible::Event type;
        QObject* object;
        QString text; // the inserted or removed text of text events
    };

    AccessibilityRecorder() = delete;

    static void install();
    static QList<Update>& updates();
};

} // namespace detailtests
