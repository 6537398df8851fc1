#include "resources/MainStoryboard.h"

#include "resources/scenes/Scenes.h"
#include "toolkit/Scene.h"
#include "toolkit/Storyboard.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace; the resource lives in a static library, so
// without it the linker would drop it.
static void initResourcesOnce() {
    Q_INIT_RESOURCE(resources);
}

const Storyboard& mainStoryboard() {
#define VORREL_SCENE(function) function(),
    static const Storyboard storyboard("Root", {
#include "resources/scenes/SceneList.h"
                                               });
#undef VORREL_SCENE
    return storyboard;
}

void registerMainResources() {
    static const bool registered = [] {
        initResourcesOnce();
        return true;
    }();
    static_cast<void>(registered);
}
