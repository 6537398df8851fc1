#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Tells whether Caps Lock is on while a field has the focus. Qt has no portable query of the
// keyboard's lock state, so the watcher reads it from what is typed, on X11 and Wayland alike: a
// letter that comes out upper case without Shift (or lower case with it) means Caps Lock is on,
// the opposite means off, and the Caps Lock key turns a known state over. Until a letter or that
// key is typed the state is unknown, and nothing is said.
class CapsLockWatcher : public QObject {
    Q_OBJECT

public:
    // Watches `field`; owned by it.
    static CapsLockWatcher* install(QWidget* field);

    // True only while Caps Lock is known to be on and the field has the focus.
    bool isWarning() const { return m_known && m_on && m_focused; }

    // What a key event says of Caps Lock: 1 on, 0 off, -1 nothing.
    static int capsLockFrom(const QKeyEvent& event);

signals:
    void warningChanged(bool warning);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CapsLockWatcher(QWidget* field);
    void update(bool known, bool on, bool focused);

    QPointer<QWidget> m_field;
    bool m_known = false;
    bool m_on = false;
    bool m_focused = false;
};
