#include "app/ApplicationMain.h"
#include "resources/MainStoryboard.h"

// Everything, the event loop included, runs in the application's main routine; the scene graph
// and its resources come from resources/, the one library that knows every scene.
int main(int argc, char** argv) {
    registerMainResources();
    return ApplicationMain::run(argc, argv, mainStoryboard);
}
