/*
 * Gives the default answers: nothing at launch or end, quit with the last window.
 */
#include "app/AppDelegate.h"

void AppDelegate::applicationDidFinishLaunching() {}

void AppDelegate::applicationWillTerminate() {}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() const {
    return true;
}
