#pragma once

#include <chrono>
#include <optional>

#include <QObject>
#include <QTimer>

// Tells when the user has not touched the application for a while: an event filter on the whole
// application restarts a timer on every key, mouse button, wheel or pointer move, and timedOut is
// emitted once the interval passes without any. Runs only between start() and stop().
class InactivityTimer : public QObject {
    Q_OBJECT

public:
    explicit InactivityTimer(QObject* parent = nullptr);
    ~InactivityTimer() override;

    InactivityTimer(const InactivityTimer&) = delete;
    InactivityTimer& operator=(const InactivityTimer&) = delete;

    // Empty: never times out. A running timer starts over with the new interval.
    std::optional<std::chrono::milliseconds> interval() const { return m_interval; }
    void setInterval(std::optional<std::chrono::milliseconds> interval);

    void start();
    void stop();
    // True between start() and stop() (or the time-out).
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void timedOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restart();

    QTimer m_timer;
    std::optional<std::chrono::milliseconds> m_interval;
    bool m_running = false;
};
