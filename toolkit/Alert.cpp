#include "toolkit/Alert.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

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

QWidget* Alert::parentFor(QWidget* over) {
    if (over != nullptr) {
        return over->window();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

void Alert::runModal(const QString& messageText, QWidget* over) {
    if (hook().pending > 0) {
        --hook().pending;
        hook().answered.append(messageText);
        return;
    }
    // Over the window that raised it, not wherever the window manager puts a box of its own.
    QMessageBox box(parentFor(over));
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
