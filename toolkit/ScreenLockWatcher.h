#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

// Tells when the desktop session locks its screen, from two D-Bus signals:
//   - ActiveChanged(true) of org.freedesktop.ScreenSaver on the session bus (the screen saver or
//     locker of the desktop, emitted by its owner of the name "org.freedesktop.ScreenSaver");
//   - Lock of this process's logind session (org.freedesktop.login1.Session) on the system bus:
//     the session object is the one logind names for $XDG_SESSION_ID, else for "auto".
// A bus that cannot be reached or a service that is not there is simply not watched.
class ScreenLockWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr const char* screenSaverService = "org.freedesktop.ScreenSaver";
    static constexpr const char* logindService = "org.freedesktop.login1";

    // Watches the user's session bus and the system bus.
    explicit ScreenLockWatcher(QObject* parent = nullptr);
    // Watches the given buses (tests pass a private bus for both).
    ScreenLockWatcher(QDBusConnection sessionBus, QDBusConnection systemBus,
                      QObject* parent = nullptr);

    // Whether the screen saver's signal is being listened to (the session bus is connected).
    bool watchesScreenSaver() const { return m_watchesScreenSaver; }
    // The logind session object whose Lock signal is listened to; empty until logind answered
    // (or when it is not there).
    QString logindSessionPath() const { return m_logindSessionPath; }

Q_SIGNALS:
    void screenLocked();
    // logind named the session object (tests wait for it).
    void logindSessionResolved();

private Q_SLOTS:
    void screenSaverActiveChanged(bool active);
    void logindSessionLocked();

private:
    void watchLogind();

    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
    bool m_watchesScreenSaver = false;
    QString m_logindSessionPath;
};
