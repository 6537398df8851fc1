#include "tests/detail/AccessibilityRecorder.h"
#include "tests/support/GuiTestMain.h"

namespace {

// Before the application exists: the password guard puts itself in front when it starts, and the
// recorder must sit behind it.
const testsupport::GuiTestSetup detailSetup(detailtests::AccessibilityRecorder::install, nullptr);

} // namespace
