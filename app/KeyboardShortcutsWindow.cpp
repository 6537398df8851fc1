/*
 * Shows the shortcuts of a menu bar and of some further actions as a list in a dialog. The
 * constructor only sets up the widgets and leaves the list empty; refresh() fills it and has to be
 * called again for later changes in the menus to appear. It passes the actions that still exist to
 * rows(), which reads the menus and builds plain rows without touching the dialog.
 */
#include "app/KeyboardShortcutsWindow.h"

#include "toolkit/QuitShortcut.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// An action can have several shortcuts; they share one cell, as in "Ctrl+Q, Ctrl+W", spelled the
// platform's way.
QString keysOf(const QList<QKeySequence>& shortcuts) {
    QStringList keys;
    for (const QKeySequence& shortcut : shortcuts) {
        keys.append(shortcut.toString(QKeySequence::NativeText));
    }
    return keys.join(QStringLiteral(", "));
}

} // namespace

KeyboardShortcutsWindow::KeyboardShortcutsWindow(QMenuBar* menuBar, QList<QAction*> otherActions,
                                                 QWidget* window)
    : QDialog(window), m_menuBar(menuBar), m_list(new QTreeWidget(this)) {
    // Kept as QPointer, so refresh() can leave out an action that was deleted in the meantime.
    for (QAction* action : otherActions) {
        m_otherActions.append(action);
    }
    setObjectName(QStringLiteral("keyboardShortcutsWindow"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    m_list->setObjectName(QStringLiteral("shortcutList"));
    m_list->setAccessibleName(tr("Keyboard shortcuts"));
    m_list->setAccessibleDescription(tr("Every shortcut of the main window and what it does"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHeaderLabels({tr("Keys"), tr("Action"), tr("Menu")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* note = new QLabel(tr("Alt with the underlined letter of a button or a label presses the "
                               "button or moves to the field. The keys of the lists and fields "
                               "(arrows, Return, Escape) are described in the manual page: "
                               "man vorrel"),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(note);
    layout->addWidget(buttons);
    resize(520, 440);
    // Its own window: the main window's Ctrl+Q does not reach it.
    QuitShortcut::install(this);
}

// Drops a single ampersand, which marks the mnemonic, and turns a doubled one into one real
// ampersand: "&Save && Close" becomes "Save & Close". An ampersand at the very end is dropped too.
QString KeyboardShortcutsWindow::withoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == QLatin1Char('&')) {
            if (at + 1 < text.size() && text[at + 1] == QLatin1Char('&')) {
                shown.append(QLatin1Char('&'));
                ++at;
            }
            continue;
        }
        shown.append(text[at]);
    }
    return shown;
}

std::vector<KeyboardShortcutsWindow::Row>
KeyboardShortcutsWindow::rows(const QMenuBar& menuBar, const QList<QAction*>& otherActions) {
    std::vector<Row> result;
    for (const QAction* action : otherActions) {
        if (action != nullptr && !action->shortcuts().isEmpty()) {
            result.push_back({keysOf(action->shortcuts()), withoutMnemonic(action->text()), {}});
        }
    }
    for (const QAction* menuAction : menuBar.actions()) {
        const QMenu* menu = menuAction->menu();
        if (menu == nullptr || !menuAction->isVisible()) {
            continue;
        }
        const QString title = withoutMnemonic(menu->title());
        // Taken from the raw title, because the cleaned one has lost its mark: "&File" gives
        // Alt+F. A title without a mark gives an empty sequence and no row.
        if (const QKeySequence mnemonic = QKeySequence::mnemonic(menu->title());
            !mnemonic.isEmpty()) {
            result.push_back({keysOf({mnemonic}), tr("Open the %1 menu").arg(title), title});
        }
        for (const QAction* entry : menu->actions()) {
            // Only visibility counts, so an entry that is disabled at the moment is still listed.
            if (entry->isSeparator() || !entry->isVisible() || entry->shortcuts().isEmpty()) {
                continue;
            }
            result.push_back({keysOf(entry->shortcuts()), withoutMnemonic(entry->text()), title});
        }
    }
    return result;
}

void KeyboardShortcutsWindow::refresh() {
    // Cleared before the menu bar is tested, so a menu bar that is gone leaves an empty list and
    // not outdated rows.
    m_list->clear();
    if (!m_menuBar) {
        return;
    }
    QList<QAction*> others;
    for (const QPointer<QAction>& action : m_otherActions) {
        if (action) {
            others.append(action);
        }
    }
    for (const Row& row : rows(*m_menuBar, others)) {
        // The item adds itself to the list given as its parent, which owns it and deletes it at
        // the next clear().
        new QTreeWidgetItem(m_list, {row.keys, row.action, row.menu});
    }
}
