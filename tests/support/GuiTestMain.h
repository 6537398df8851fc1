#pragma once

namespace testsupport {

// What one GUI test binary needs done around the creation of its QApplication, declared by a
// namespace-scope object in one of the binary's own source files (an object file of a static
// library could be dropped by the linker). Both steps may be null.
class GuiTestSetup {
public:
    using Step = void (*)();
    GuiTestSetup(Step beforeApplication, Step afterApplication);

    // Runs the steps of every setup declared, in the order of their construction.
    static void runBeforeApplication();
    static void runAfterApplication();
};

} // namespace testsupport
