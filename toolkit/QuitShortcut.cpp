/*
 * Creates a Quit action that belongs to a window and works without a menu entry.
 */
#include "toolkit/QuitShortcut.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QWidget>

QAction* QuitShortcut::install(QWidget* window) {
    auto* action = new QAction(QCoreApplication::translate("QuitShortcut", "&Quit"), window);
    action->setObjectName(QStringLiteral("quitAction"));
    action->setShortcut(QKeySequence::Quit);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [] { QCoreApplication::quit(); });
    // The shortcut fires only once a widget holds the action; being its parent is not enough.
    window->addAction(action);
    return action;
}
