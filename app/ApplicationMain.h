#pragma once

#include <memory>

class Storyboard;
class ViewController;

// The application's main routine and the pieces of it that tests share: the application's
// identity (names of its settings, desktop entry, icon), its resources, and the main window.
class ApplicationMain {
public:
    // Creates the application, shows the main window of the main storyboard, runs the event loop
    // until the application ends and returns its exit status.
    static int run(int argc, char** argv);

    // Organisation and application name "Vorrel" (they name the settings file), the desktop
    // entry's id and the window icon. Needs the application object.
    static void configureApplication();

    // Registers the Qt resource of resources/ (named images, icon). Idempotent.
    static void initResources();

    // The main window: a controller of the storyboard's initial scene whose view, titled "Vorrel",
    // with a default size and Ctrl+Q, is shown as the top-level window. Keep it while the event
    // loop runs.
    static std::unique_ptr<ViewController> makeMainWindow(const Storyboard& storyboard);
};
