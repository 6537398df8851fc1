#pragma once

class QAccessibleEvent;

// Keeps the text of masked line edits (QLineEdit in Password or PasswordEchoOnEdit mode) away
// from assistive technologies.
//
// Qt's accessible interface of such a field already hides its text: its Value reads as one "*"
// per character and its text interface returns nothing. But the field's text-change events
// (TextInserted, TextRemoved, TextUpdated) carry the plain text to the accessibility bridge (seen
// with Qt 6.4), so setting the password field's text would hand the password to any screen
// reader listening. The guard is an accessibility update handler that passes every event on
// unchanged except those, which it passes on with the text replaced by as many "*".
//
// It installs itself when the QCoreApplication is made (in any program that links the login pane),
// so it covers every masked field of the application, the unlock scene's included.
class PasswordAccessibilityGuard {
public:
    PasswordAccessibilityGuard() = delete;

    // Installs the guard in front of the current update handler, once per process; later calls
    // do nothing. Runs by itself at the application's start.
    static void install();
    static bool isInstalled();

    // The handler itself: forwards `event`, masked when it carries a masked field's text.
    static void handleUpdate(QAccessibleEvent* event);
};
