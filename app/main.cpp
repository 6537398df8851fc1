#include "app/ApplicationMain.h"

// Everything, the event loop included, runs in the application's main routine.
int main(int argc, char** argv) {
    return ApplicationMain::run(argc, argv);
}
