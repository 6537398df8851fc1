/*
 * Shows a modal message, or takes its answer from a count set beforehand. That count and the texts
 * answered live in one function-local object shared by all the functions here.
 */
#include "toolkit/Alert.h"

#include <algorithm>
#include <utility>

#include <QMessageBox>

namespace {

struct AnsweringHook {
    int pending = 0;
    QStringList answered;
};

AnsweringHook& hook() {
    static AnsweringHook state;
    return state;
}

} // namespace

void Alert::runModal(const QString& messageText) {
    if (hook().pending > 0) {
        --hook().pending;
        hook().answered.append(messageText);
        return;
    }
    QMessageBox box;
    box.setText(messageText);
    // Dismissing an alert shown before any window must not end the application.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.exec();
}

void Alert::answerNextAlerts(int count) {
    // A negative count becomes 0, which leaves alerts showing normally.
    hook().pending = std::max(0, count);
}

int Alert::pendingAnswers() {
    return hook().pending;
}

QStringList Alert::takeAnsweredTexts() {
    // Returns the old list and leaves an empty one in a single step.
    return std::exchange(hook().answered, {});
}
