#pragma once

#include <vector>

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class KeyboardShortcutsWindow;
class MainViewController;
class QAction;
class QMenu;
class QMenuBar;

// The main window's menu bar. File: Open Other Vault…, Lock, Quit; Edit: Copy Username, Copy
// Password, Find, Preferences…; View: Show as Text; Help: Keyboard Shortcuts, About Vorrel, About
// Qt. Every entry is the very action that the window's shortcut and the scene's button trigger
// (one action, several places), enabled only when it can act.
//
// The actions of the browser's scenes (Find, Show as Text, the login pane's copies) exist only
// while the vault is unlocked. Meanwhile a disabled stand-in with the same text and keys holds
// their place, so that every entry can always be found; the scene's own action replaces it
// whenever the root controller reports the browser embedded. F10 opens the first menu.
class MainMenuBar : public QObject {
    Q_OBJECT

public:
    // Builds the menus into the root scene's window (at the top of its layout). `quit` is the
    // window's Quit action (QuitShortcut). Owned by `root`.
    MainMenuBar(MainViewController& root, QAction* quit);
    ~MainMenuBar() override;

    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* viewMenu() const { return m_viewMenu; }
    QMenu* vaultMenu() const { return m_vaultMenu; }
    // Vault ▸ Health Report…, enabled while a vault is unlocked.
    QAction* healthReportAction() const { return m_healthReportAction; }
    QMenu* helpMenu() const { return m_helpMenu; }
    // The window's actions outside the menus that the shortcut list names too (F10).
    QList<QAction*> otherActions() const;
    QAction* menuKeyAction() const { return m_menuKeyAction; }
    QAction* keyboardShortcutsAction() const { return m_keyboardShortcutsAction; }
    QAction* aboutAction() const { return m_aboutAction; }
    QAction* aboutQtAction() const { return m_aboutQtAction; }

    // Opens (or raises) the shortcut list, read afresh from the actions.
    KeyboardShortcutsWindow* showKeyboardShortcuts();

private:
    // A place in a menu for an action of one of the browser's scenes.
    struct Slot {
        QPointer<QMenu> menu;
        QAction* standIn = nullptr;
        QPointer<QAction> placed;
        QString iconName;
    };

    QMenu* addMenu(const QString& title);
    QAction* addStandIn(QMenu* menu, const QString& text, const QKeySequence& keys,
                        const QString& iconName);
    void place(Slot& slot, QAction* action);
    void placeBrowserActions();

    MainViewController& m_root;
    QMenuBar* m_menuBar;
    QMenu* m_fileMenu;
    QMenu* m_editMenu;
    QMenu* m_viewMenu;
    QMenu* m_vaultMenu;
    QAction* m_healthReportAction = nullptr;
    QMenu* m_helpMenu;
    QAction* m_menuKeyAction = nullptr;
    QAction* m_keyboardShortcutsAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_aboutQtAction = nullptr;
    Slot m_copyUsername;
    Slot m_copyPassword;
    Slot m_find;
    Slot m_showAsText;
    QPointer<KeyboardShortcutsWindow> m_shortcutsWindow;
};
