/*
 * Measures idle time with a single-shot timer that an application-wide event filter starts again
 * on user input. m_running records whether timing is wanted, separately from whether the timer is
 * counting, so that an empty interval can suspend the count without ending the run.
 */
#include "toolkit/InactivityTimer.h"

#include <QCoreApplication>
#include <QEvent>

InactivityTimer::InactivityTimer(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Cleared before the signal, so a slot that calls start() leaves a new run in place.
        m_running = false;
        Q_EMIT timedOut();
    });
    // Without an application object at this point no filter is installed, and input would not
    // postpone the time-out.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

InactivityTimer::~InactivityTimer() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

void InactivityTimer::setInterval(std::optional<std::chrono::milliseconds> interval) {
    m_interval = interval;
    if (m_running) {
        restart();
    }
}

void InactivityTimer::start() {
    m_running = true;
    restart();
}

void InactivityTimer::stop() {
    m_running = false;
    m_timer.stop();
}

void InactivityTimer::restart() {
    if (m_interval) {
        m_timer.start(*m_interval);
    } else {
        // m_running stays true here, so a later setInterval with a value begins counting without
        // another start().
        m_timer.stop();
    }
}

bool InactivityTimer::eventFilter(QObject* watched, QEvent* event) {
    if (m_running) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            // With an interval of 60 s, a key pressed at 40 s moves the time-out to 100 s.
            restart();
            break;
        default:
            break;
        }
    }
    // The event is only observed; the base class returns false, so it goes on to its receiver.
    return QObject::eventFilter(watched, event);
}
