/*
 * Builds the selection scene's controller on the first call only, then captures what each
 * appearance writes to standard output; a later call therefore meets the list left by earlier
 * ones.
 */
#include "tests/app/SelectionSceneTest.h"

#include "resources/MainStoryboard.h"
#include "tests/support/StdoutCapture.h"
#include "toolkit/Storyboard.h"

namespace apptest {

std::string SelectionSceneTest::appear() {
    if (!m_controller) {
        auto made = mainStoryboard().instantiateController("Selection");
        m_controller.reset(dynamic_cast<VaultSelectionViewController*>(made.release()));
        m_controller->setMainViewController(&m_root);
        m_controller->view();
    }
    // Capturing starts after the view has loaded, so loading output is left out.
    testsupport::StdoutCapture capture;
    m_controller->viewDidAppear();
    return capture.release();
}

} // namespace apptest
