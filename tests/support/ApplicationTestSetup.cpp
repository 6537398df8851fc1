#include "app/ApplicationMain.h"
#include "resources/MainStoryboard.h"
#include "tests/support/GuiTestMain.h"

namespace {

// The application's controllers need the application's identity (its settings' names) and the
// resources of the storyboard (named images, icon), as the real main gives them.
const testsupport::GuiTestSetup applicationSetup(nullptr, [] {
    registerMainResources();
    ApplicationMain::configureApplication();
});

} // namespace
