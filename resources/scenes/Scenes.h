#pragma once

#include "toolkit/Scene.h"

// The scene functions of the main storyboard, one per line of SceneList.h, each defined in its
// own file of this folder.
#define VORREL_SCENE(function) Scene function();
#include "resources/scenes/SceneList.h"
#undef VORREL_SCENE
