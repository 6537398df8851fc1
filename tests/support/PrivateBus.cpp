/*
 * Runs a dbus-daemon as a child process, reads its address from the pipe on its stdout and opens
 * named connections to it. The destructor closes those connections before it ends the daemon they
 * lead to.
 */
#include "tests/support/PrivateBus.h"

#include <QProcess>
#include <QStringList>

namespace testsupport {

PrivateBus::PrivateBus() : m_daemon(std::make_unique<QProcess>()) {
    m_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without --nofork the daemon would leave this process behind, and terminate() and kill()
    // would not reach it.
    m_daemon->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon->waitForStarted(5000)) {
        return;
    }
    // The address is the first line the daemon prints, once it listens.
    while (!m_daemon->canReadLine() && m_daemon->waitForReadyRead(5000)) {
    }
    // readLine() keeps the newline, which trimmed() takes off.
    m_address = QString::fromLocal8Bit(m_daemon->readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : m_connections) {
        QDBusConnection::disconnectFromBus(name);
    }
    if (m_daemon->state() != QProcess::NotRunning) {
        m_daemon->terminate();
        // A daemon that ignores the request for 5 seconds is killed.
        if (!m_daemon->waitForFinished(5000)) {
            m_daemon->kill();
            m_daemon->waitForFinished(5000);
        }
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace testsupport
