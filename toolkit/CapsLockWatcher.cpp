/*
 * Turns the events of one field into a single warning, the conjunction of three flags: state
 * known, lock on, field focused. The event filter hands keys to keyEvent and focus changes
 * straight to update, which compares the warning before and after and signals only a change. The
 * filter just observes: the field still gets its events.
 */
#include "toolkit/CapsLockWatcher.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

CapsLockWatcher::CapsLockWatcher(QWidget* field, KeyboardLockState source)
    : QObject(field), m_field(field), m_source(source) {
    field->installEventFilter(this);
    // Set directly, so the focus is right even when the source has no answer. A signal from the
    // update below reaches nobody yet; read isWarning() after install.
    m_focused = field->hasFocus();
    if (const std::optional<bool> on = m_source.capsLockNow()) {
        update(true, *on, m_focused);
    }
}

CapsLockWatcher* CapsLockWatcher::install(QWidget* field) {
    return install(field, KeyboardLockState::platform());
}

CapsLockWatcher* CapsLockWatcher::install(QWidget* field, KeyboardLockState source) {
    return field != nullptr ? new CapsLockWatcher(field, source) : nullptr;
}

int CapsLockWatcher::capsLockFrom(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isLetter() || text[0].isUpper() == text[0].isLower()) {
        return -1;
    }
    // Only letters that have both cases tell anything; Ctrl and Alt combinations are no typing.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return -1;
    }
    const bool shift = (event.modifiers() & Qt::ShiftModifier) != 0;
    // "A" without Shift gives 1, "A" with Shift 0, "a" with Shift 1.
    return text[0].isUpper() != shift ? 1 : 0;
}

void CapsLockWatcher::update(bool known, bool on, bool focused) {
    const bool before = isWarning();
    m_known = known;
    m_on = on;
    m_focused = focused;
    if (isWarning() != before) {
        emit warningChanged(isWarning());
    }
}

void CapsLockWatcher::keyEvent(const QKeyEvent& key) {
    if (const std::optional<bool> on = m_source.capsLockAfter(key)) {
        update(true, *on, m_focused);
        return;
    }
    if (key.type() != QEvent::KeyPress) {
        return;
    }
    if (key.key() == Qt::Key_CapsLock) {
        // An unknown state turned over is still unknown, so the key is ignored until something has
        // told.
        if (m_known) {
            update(true, !m_on, m_focused);
        }
    } else if (const int caps = capsLockFrom(key); caps >= 0) {
        // A letter typed here implies the focus, hence true rather than m_focused.
        update(true, caps == 1, true);
    }
}

bool CapsLockWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        keyEvent(*static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusIn: {
        // Asked again each time: the lock may have changed while another window had the keys.
        const std::optional<bool> on = m_source.capsLockNow();
        // With no answer from the source, the last known state stands.
        update(m_known || on.has_value(), on.value_or(m_on), true);
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
        update(m_known, m_on, false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
