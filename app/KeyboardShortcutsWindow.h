#pragma once

#include <vector>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QMenuBar;
class QTreeWidget;

// "Keyboard Shortcuts": a small window listing every shortcut of the main window, read from the
// actions themselves (the menus' entries, the menus' Alt keys and the window's other actions)
// each time it is shown, so that it cannot disagree with them.
class KeyboardShortcutsWindow : public QDialog {
    Q_OBJECT

public:
    struct Row {
        QString keys;   // "Ctrl+B", or several: "Ctrl+T, Alt+T"
        QString action; // the entry's text without its mnemonic marks: "Copy Username"
        QString menu;   // the menu holding it ("Edit"); empty for the window's other actions
        bool operator==(const Row&) const = default;
    };

    KeyboardShortcutsWindow(QMenuBar* menuBar, QList<QAction*> otherActions, QWidget* window);

    // The rows for the menu bar's visible entries that have a shortcut and for `otherActions`.
    static std::vector<Row> rows(const QMenuBar& menuBar, const QList<QAction*>& otherActions);
    // A menu text as shown: "&&" becomes "&", any other "&" (a mnemonic mark) goes.
    static QString withoutMnemonic(const QString& text);

    // Reads the actions again into the list.
    void refresh();
    QTreeWidget* list() const { return m_list; }

private:
    QPointer<QMenuBar> m_menuBar;
    QList<QPointer<QAction>> m_otherActions;
    QTreeWidget* m_list;
};
