#pragma once

// The application's delegate: what the application asks at launch, at the end, and when its
// last window closes.
class AppDelegate {
public:
    AppDelegate() = default;
    virtual ~AppDelegate() = default;

    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // After the main window is shown, before the event loop runs. Does nothing.
    virtual void applicationDidFinishLaunching();
    // As the event loop ends. Does nothing.
    virtual void applicationWillTerminate();
    // True: closing the window ends the application.
    virtual bool applicationShouldTerminateAfterLastWindowClosed() const;
};
