/*
 * Turns two D-Bus signals into the single screenLocked signal. The constructor subscribes to the
 * screen saver at once, then asks logind for this session's object path; only when that reply
 * arrives is the session's Lock signal subscribed to. The two sources are independent, so one lock
 * can emit screenLocked more than once and receivers have to tolerate repeats.
 */
#include "toolkit/ScreenLockWatcher.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QtGlobal>

namespace {

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

} // namespace

ScreenLockWatcher::ScreenLockWatcher(QObject* parent)
    : ScreenLockWatcher(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent) {}

ScreenLockWatcher::ScreenLockWatcher(QDBusConnection sessionBus, QDBusConnection systemBus,
                                     QObject* parent)
    : QObject(parent), m_sessionBus(std::move(sessionBus)), m_systemBus(std::move(systemBus)) {
    // The empty object path matches every path. Slots are bound by their text signature, so
    // renaming one still compiles but stops the subscription from working.
    if (m_sessionBus.isConnected()) {
        // Any object path: desktops emit it on /ScreenSaver, /org/freedesktop/ScreenSaver or both.
        m_watchesScreenSaver = m_sessionBus.connect(
            text(screenSaverService), QString(), text(screenSaverService),
            QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    }
    watchLogind();
}

void ScreenLockWatcher::watchLogind() {
    if (!m_systemBus.isConnected()) {
        return;
    }
    const QByteArray sessionId = qgetenv("XDG_SESSION_ID");
    QDBusMessage call = QDBusMessage::createMethodCall(
        text(logindService), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
    call << (sessionId.isEmpty() ? QStringLiteral("auto") : QString::fromLocal8Bit(sessionId));
    // Asynchronous, so a slow or absent logind never delays the start.
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call, 5000), this);
    // Passing this as context keeps the lambda from running once the object is destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                // Deletion is deferred because the watcher is still emitting its own signal and is
                // read just below.
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    return;
                }
                const QString path = reply.value().path();
                // The path is stored only after the subscription succeeds, so a non-empty path
                // means Lock is being listened to.
                if (m_systemBus.connect(
                        text(logindService), path, QStringLiteral("org.freedesktop.login1.Session"),
                        QStringLiteral("Lock"), this, SLOT(logindSessionLocked()))) {
                    m_logindSessionPath = path;
                    Q_EMIT logindSessionResolved();
                }
            });
}

void ScreenLockWatcher::screenSaverActiveChanged(bool active) {
    if (active) {
        Q_EMIT screenLocked();
    }
}

void ScreenLockWatcher::logindSessionLocked() {
    Q_EMIT screenLocked();
}
