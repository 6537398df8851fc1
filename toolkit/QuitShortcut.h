#pragma once

class QAction;
class QWidget;

// Ctrl+Q (the platform's Quit key) ends the application from any window of it. Installed on the
// main window and on every dialog, since a window-modal dialog blocks the shortcuts of the window
// below it.
class QuitShortcut {
public:
    // Adds the quit action to `window`; it is owned by the window.
    static QAction* install(QWidget* window);
};
