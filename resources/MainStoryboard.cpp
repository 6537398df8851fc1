#include "resources/MainStoryboard.h"

#include "toolkit/Scene.h"
#include "toolkit/Storyboard.h"

#define VORREL_SCENE(function) Scene function();
#include "resources/scenes/SceneList.h"
#undef VORREL_SCENE

const Storyboard& mainStoryboard() {
#define VORREL_SCENE(function) function(),
    static const Storyboard storyboard("Root", {
#include "resources/scenes/SceneList.h"
                                               });
#undef VORREL_SCENE
    return storyboard;
}
