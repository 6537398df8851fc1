#pragma once

#include "toolkit/KeyboardLockState.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Tells whether Caps Lock is on while a field has the focus.
//
// Where the windowing system tells (KeyboardLockState), its word is taken: on X11 the server is
// asked whenever the field takes the focus, so the warning is there before anything is typed,
// and every key says the state again; on Wayland every key pressed in the field (Shift too) says
// it. Where nothing tells (another platform, a synthesised key), the state is read from what is
// typed: a letter that comes out upper case without Shift (or lower case with it) means Caps Lock
// is on, the opposite means off, and the Caps Lock key turns a known state over. Until something
// tells, the state is unknown and nothing is said.
class CapsLockWatcher : public QObject {
    Q_OBJECT

public:
    // Watches `field` with the running platform's source, or with `source`; owned by the field.
    static CapsLockWatcher* install(QWidget* field);
    static CapsLockWatcher* install(QWidget* field, KeyboardLockState source);

    // True only while Caps Lock is known to be on and the field has the focus.
    bool isWarning() const { return m_known && m_on && m_focused; }

    // What a key event's text says of Caps Lock: 1 on, 0 off, -1 nothing.
    static int capsLockFrom(const QKeyEvent& event);

signals:
    void warningChanged(bool warning);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CapsLockWatcher(QWidget* field, KeyboardLockState source);
    void update(bool known, bool on, bool focused);
    void keyEvent(const QKeyEvent& key);

    QPointer<QWidget> m_field;
    KeyboardLockState m_source;
    bool m_known = false;
    bool m_on = false;
    bool m_focused = false;
};
