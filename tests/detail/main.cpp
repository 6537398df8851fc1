#include "tests/detail/AccessibilityRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>

// The scenes need a QApplication. The tests run headless: ctest sets the offscreen platform, and
// so does this main when started by hand (or by test discovery) without one.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Before the application exists: the password guard puts itself in front when it starts.
    detailtests::AccessibilityRecorder::install();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
