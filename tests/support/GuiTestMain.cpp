#include "tests/support/GuiTestMain.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include <QApplication>

namespace testsupport {
namespace {

std::vector<std::pair<GuiTestSetup::Step, GuiTestSetup::Step>>& setups() {
    static std::vector<std::pair<GuiTestSetup::Step, GuiTestSetup::Step>> declared;
    return declared;
}

} // namespace

GuiTestSetup::GuiTestSetup(Step beforeApplication, Step afterApplication) {
    setups().emplace_back(beforeApplication, afterApplication);
}

void GuiTestSetup::runBeforeApplication() {
    for (const auto& [before, after] : setups()) {
        if (before != nullptr) {
            before();
        }
    }
}

void GuiTestSetup::runAfterApplication() {
    for (const auto& [before, after] : setups()) {
        if (after != nullptr) {
            after();
        }
    }
}

} // namespace testsupport

// The main of every GUI test binary: the widgets need a QApplication, and each binary adds what
// its tests need around it (GuiTestSetup). The tests run headless: ctest sets the offscreen
// platform, and so does this main when started by hand (or by test discovery) without one.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::GuiTestSetup::runBeforeApplication();
    QApplication application(argc, argv);
    testsupport::GuiTestSetup::runAfterApplication();
    return RUN_ALL_TESTS();
}
