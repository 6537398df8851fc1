#include "app/ApplicationMain.h"

#include <gtest/gtest.h>

#include <QApplication>

// The main of the GUI test binaries. The application's controllers need a QApplication with the
// application's identity (its settings' names, its resources). The tests run headless: ctest
// sets the offscreen platform, and so does this main when started by hand without one.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    ApplicationMain::configureApplication();
    return RUN_ALL_TESTS();
}
