/*
 * Runs InactivityTimer in real time with short intervals and counts its timedOut signals with
 * QSignalSpy. The waits keep the event loop turning, without which no timer would fire. Limits of
 * 2000 ms are only upper bounds, since wait() returns at the signal.
 */
#include "toolkit/InactivityTimer.h"

#include <chrono>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

using namespace std::chrono_literals;

TEST(InactivityTimer, TimesOutOnceAfterTheIntervalWithoutInput) {
    InactivityTimer timer;
    QSignalSpy timedOut(&timer, &InactivityTimer::timedOut);
    timer.setInterval(80ms);
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_TRUE(timedOut.wait(2000));
    EXPECT_FALSE(timer.isRunning());
    // 200 ms is two and a half intervals, so a repeating timer would be caught.
    QTest::qWait(200);
    EXPECT_EQ(timedOut.count(), 1) << "once, until started again";
}

TEST(InactivityTimer, InputStartsTheIntervalAgain) {
    QWidget window;
    window.show();
    InactivityTimer timer;
    QSignalSpy timedOut(&timer, &InactivityTimer::timedOut);
    timer.setInterval(300ms);
    timer.start();
    // Input every 100 ms for 600 ms: twice the interval passes, but never without input.
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(100);
        if (i % 2 == 0) {
            QTest::keyClick(&window, Qt::Key_Shift);
        } else {
            QTest::mouseClick(&window, Qt::LeftButton);
        }
    }
    EXPECT_EQ(timedOut.count(), 0);
    // The last input comes at about 600 ms, so the timeout is due some 300 ms later.
    EXPECT_TRUE(timedOut.wait(2000)) << "times out once the input stops";
}

TEST(InactivityTimer, NeverAndStopDoNotTimeOut) {
    InactivityTimer never;
    QSignalSpy neverSpy(&never, &InactivityTimer::timedOut);
    // nullopt stands for no timeout, even after start().
    never.setInterval(std::nullopt);
    never.start();

    InactivityTimer stopped;
    QSignalSpy stoppedSpy(&stopped, &InactivityTimer::timedOut);
    stopped.setInterval(50ms);
    stopped.start();
    stopped.stop();

    // One wait covers both timers, and is five times the stopped one's 50 ms.
    QTest::qWait(250);
    EXPECT_EQ(neverSpy.count(), 0);
    EXPECT_EQ(stoppedSpy.count(), 0);
    EXPECT_FALSE(stopped.isRunning());
}

} // namespace
