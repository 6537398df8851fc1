#pragma once

#include <memory>

#include <QDBusConnection>
#include <QString>

class QProcess;

namespace testsupport {

// A private D-Bus message bus for one test: a dbus-daemon of the session kind, started with the
// test and stopped with it, so that the test may own any name and send any signal without
// touching the buses of the machine.
class PrivateBus {
public:
    PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus();

    // Empty when dbus-daemon could not be started.
    const QString& address() const { return m_address; }
    // A new connection of this process to the bus, under its own name; disconnected when the
    // bus goes.
    QDBusConnection connect(const QString& name);

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace testsupport
