#include "toolkit/CapsLockWatcher.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

CapsLockWatcher::CapsLockWatcher(QWidget* field) : QObject(field), m_field(field) {
    field->installEventFilter(this);
    m_focused = field->hasFocus();
}

CapsLockWatcher* CapsLockWatcher::install(QWidget* field) {
    return field != nullptr ? new CapsLockWatcher(field) : nullptr;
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

bool CapsLockWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_CapsLock) {
            if (m_known) {
                update(true, !m_on, m_focused);
            }
        } else if (const int caps = capsLockFrom(*key); caps >= 0) {
            update(true, caps == 1, true);
        }
        break;
    }
    case QEvent::FocusIn:
        update(m_known, m_on, true);
        break;
    case QEvent::FocusOut:
    case QEvent::Hide:
        update(m_known, m_on, false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
