#include "app/MainMenuBar.h"

#include "app/AboutBox.h"
#include "app/KeyboardShortcutsWindow.h"
#include "app/MainViewController.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "detail/VaultItemDetailViewController.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

// An empty name leaves the action's icon as it is, which is the case for Show as Text.
void setThemeIcon(QAction* action, const QString& name) {
    if (action != nullptr && !name.isEmpty()) {
        action->setIcon(QIcon::fromTheme(name));
    }
}

} // namespace

MainMenuBar::MainMenuBar(MainViewController& root, QAction* quit)
    : QObject(&root), m_root(root), m_menuBar(new QMenuBar(root.view())) {
    QWidget* window = root.view();
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menuBar->setAccessibleName(tr("Menu bar"));
    if (QLayout* layout = window->layout()) {
        layout->setMenuBar(m_menuBar);
    }

    m_fileMenu = addMenu(tr("&File"));
    // These checks run only once: an action the root cannot supply at this moment stays out of the
    // menu.
    if (QAction* open = root.openOtherVaultAction()) {
        setThemeIcon(open, QStringLiteral("document-open"));
        m_fileMenu->addAction(open);
    }
    if (QAction* lock = root.lockAction()) {
        setThemeIcon(lock, QStringLiteral("system-lock-screen"));
        m_fileMenu->addAction(lock);
    }
    m_fileMenu->addSeparator();
    if (quit != nullptr) {
        setThemeIcon(quit, QStringLiteral("application-exit"));
        m_fileMenu->addAction(quit);
    }

    m_editMenu = addMenu(tr("&Edit"));
    // The slot keeps its menu and icon name because place needs both again each time a new action
    // arrives.
    m_copyUsername.menu = m_editMenu;
    m_copyUsername.iconName = QStringLiteral("edit-copy");
    m_copyUsername.standIn =
        addStandIn(m_editMenu, tr("Copy &Username"), QKeySequence(Qt::CTRL | Qt::Key_B),
                   m_copyUsername.iconName);
    m_copyPassword.menu = m_editMenu;
    m_copyPassword.iconName = QStringLiteral("edit-copy");
    m_copyPassword.standIn =
        addStandIn(m_editMenu, tr("Copy Pass&word"), QKeySequence(Qt::CTRL | Qt::Key_C),
                   m_copyPassword.iconName);
    m_editMenu->addSeparator();
    m_find.menu = m_editMenu;
    m_find.iconName = QStringLiteral("edit-find");
    m_find.standIn =
        addStandIn(m_editMenu, tr("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F), m_find.iconName);
    m_editMenu->addSeparator();
    if (QAction* preferences = root.preferencesAction()) {
        setThemeIcon(preferences, QStringLiteral("preferences-system"));
        m_editMenu->addAction(preferences);
    }

    m_viewMenu = addMenu(tr("&View"));
    m_showAsText.menu = m_viewMenu;
    m_showAsText.standIn =
        addStandIn(m_viewMenu, tr("Show as &Text"), QKeySequence(Qt::CTRL | Qt::Key_T), {});
    m_showAsText.standIn->setCheckable(true);

    m_vaultMenu = addMenu(tr("V&ault"));
    m_healthReportAction = m_vaultMenu->addAction(tr("&Health Report…"));
    m_healthReportAction->setObjectName(QStringLiteral("healthReportAction"));
    m_healthReportAction->setToolTip(
        tr("Which passwords are weak, reused, old or breached, and which logins lack a one-time "
           "code"));
    // The action passes itself as the segue's sender; the root sets up the report scene in its
    // prepareForSegue.
    connect(m_healthReportAction, &QAction::triggered, this,
            [this] { m_root.performSegueWithIdentifier("healthReport", m_healthReportAction); });

    m_helpMenu = addMenu(tr("&Help"));
    m_keyboardShortcutsAction = m_helpMenu->addAction(tr("&Keyboard Shortcuts"));
    m_keyboardShortcutsAction->setObjectName(QStringLiteral("keyboardShortcutsAction"));
    setThemeIcon(m_keyboardShortcutsAction, QStringLiteral("preferences-desktop-keyboard"));
    connect(m_keyboardShortcutsAction, &QAction::triggered, this,
            [this] { showKeyboardShortcuts(); });
    m_helpMenu->addSeparator();
    m_aboutAction = m_helpMenu->addAction(tr("&About Vorrel"));
    m_aboutAction->setObjectName(QStringLiteral("aboutAction"));
    // On macOS the role lets Qt move the entry to the application menu whatever its translated
    // text says.
    m_aboutAction->setMenuRole(QAction::AboutRole);
    setThemeIcon(m_aboutAction, QStringLiteral("help-about"));
    connect(m_aboutAction, &QAction::triggered, this, [this] { AboutBox::open(m_root.view()); });
    m_aboutQtAction = m_helpMenu->addAction(tr("About &Qt"));
    m_aboutQtAction->setObjectName(QStringLiteral("aboutQtAction"));
    m_aboutQtAction->setMenuRole(QAction::AboutQtRole);
    connect(m_aboutQtAction, &QAction::triggered, this, [] { QApplication::aboutQt(); });

    // F10 opens the first menu, as on other desktops; Alt and a menu's letter open that menu.
    m_menuKeyAction = new QAction(tr("Open the Menu Bar"), window);
    m_menuKeyAction->setObjectName(QStringLiteral("menuKeyAction"));
    m_menuKeyAction->setShortcut(QKeySequence(Qt::Key_F10));
    m_menuKeyAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_menuKeyAction, &QAction::triggered, this,
            [this] { m_menuBar->setActiveAction(m_fileMenu->menuAction()); });
    // The action is in no menu, so its shortcut works only because the window holds it.
    window->addAction(m_menuKeyAction);

    connect(&root, &MainViewController::browserChanged, this, [this] { placeBrowserActions(); });
    // Also run once by hand: a browser embedded before the connection was made sends no further
    // signal. It gives Health Report its first enabled state too.
    placeBrowserActions();
}

MainMenuBar::~MainMenuBar() = default;

QMenu* MainMenuBar::addMenu(const QString& title) {
    return m_menuBar->addMenu(title);
}

QAction* MainMenuBar::addStandIn(QMenu* menu, const QString& text, const QKeySequence& keys,
                                 const QString& iconName) {
    QAction* standIn = menu->addAction(text);
    standIn->setShortcut(keys);
    standIn->setEnabled(false);
    setThemeIcon(standIn, iconName);
    return standIn;
}

QList<QAction*> MainMenuBar::otherActions() const {
    return {m_menuKeyAction};
}

void MainMenuBar::place(Slot& slot, QAction* action) {
    if (slot.placed == action) {
        return;
    }
    if (slot.placed && slot.menu) {
        // Only takes the entry out of the menu; the action lives on with its owner.
        slot.menu->removeAction(slot.placed);
    }
    slot.placed = action;
    if (action != nullptr && slot.menu) {
        setThemeIcon(action, slot.iconName);
        slot.menu->insertAction(slot.standIn, action);
        // The stand-in takes the action's words and keys, for the time the action is gone.
        slot.standIn->setText(action->text());
        slot.standIn->setShortcuts(action->shortcuts());
        connect(action, &QObject::destroyed, slot.standIn,
                [standIn = slot.standIn] { standIn->setVisible(true); });
    }
    // Hidden, the stand-in's keys are inactive, and it is never enabled while shown.
    slot.standIn->setVisible(action == nullptr);
}

void MainMenuBar::placeBrowserActions() {
    QAction* find = nullptr;
    QAction* showAsText = nullptr;
    QAction* copyUsername = nullptr;
    QAction* copyPassword = nullptr;
    if (VaultViewController* browser = m_root.vaultViewController()) {
        if (VaultOutlineViewController* outline = browser->vaultOutlineViewController()) {
            find = outline->findAction();
        }
        if (VaultItemDetailViewController* detail = browser->vaultItemDetailViewController()) {
            showAsText = detail->showAsTextShortcut();
            using Entry = VaultItemDetailSubViewController::MenuEntry;
            copyUsername = detail->paneMenuAction(Entry::CopyUsername);
            copyPassword = detail->paneMenuAction(Entry::CopyPassword);
        }
    }
    place(m_copyUsername, copyUsername);
    place(m_copyPassword, copyPassword);
    place(m_find, find);
    place(m_showAsText, showAsText);
    // This entry has no slot because its action belongs to the menu itself; only its enabled state
    // follows the browser.
    m_healthReportAction->setEnabled(m_root.vaultViewController() != nullptr);
}

KeyboardShortcutsWindow* MainMenuBar::showKeyboardShortcuts() {
    // The tracked pointer reads null once the window has been destroyed, and a new one is then
    // built. Otherwise the same window is used again.
    if (!m_shortcutsWindow) {
        m_shortcutsWindow = new KeyboardShortcutsWindow(m_menuBar, otherActions(), m_root.view());
    }
    // Needed on each showing, since place can have changed which actions the menus hold.
    m_shortcutsWindow->refresh();
    m_shortcutsWindow->show();
    m_shortcutsWindow->raise();
    m_shortcutsWindow->activateWindow();
    return m_shortcutsWindow;
}
