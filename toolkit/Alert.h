#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A modal alert: a message box whose only setting is its message text, run until the user
// dismisses it with its default button.
//
// Tests answer alerts in advance instead of racing a timer against the modal loop:
//   Alert::answerNextAlerts(1);
//   ... code that runs an alert ...
//   EXPECT_EQ(Alert::takeAnsweredTexts(), QStringList{u"Failed to open contents.js"_s});
class Alert {
public:
    // Shows the alert application-modal and returns once it is dismissed; while answers are
    // pending (answerNextAlerts) it shows nothing, records the text and returns at once. It is
    // parented to and centred on the window of `over` (or, without one, the window that raised
    // it: the active modal dialog, else the active window).
    static void runModal(const QString& messageText, QWidget* over = nullptr);
    // The window an alert raised over `over` belongs to; nullptr when there is none.
    static QWidget* parentFor(QWidget* over);

    // The next `count` alerts are answered without being shown (replaces any count still
    // pending; 0 turns answering off).
    static void answerNextAlerts(int count);
    static int pendingAnswers();
    // The texts of the alerts answered so far, oldest first; the record starts over empty.
    static QStringList takeAnsweredTexts();
};
