#pragma once

#include "toolkit/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ViewController;

// The scene graph: every scene by name and the name of the initial one. It is immutable once
// made, and must outlive every controller it creates (they keep a pointer to it to instantiate
// the destinations of their segues); a function-local static is the usual home:
//
//   // resources/MainStoryboard.cpp: one line per scene in resources/scenes/SceneList.h,
//   // each `VORREL_SCENE(rootScene)` naming a `Scene rootScene()` of resources/scenes/.
//   #define VORREL_SCENE(function) Scene function();
//   #include "resources/scenes/SceneList.h"
//   #undef VORREL_SCENE
//   const Storyboard& mainStoryboard() {
//   #define VORREL_SCENE(function) function(),
//       static const Storyboard storyboard("Root", {
//   #include "resources/scenes/SceneList.h"
//       });
//   #undef VORREL_SCENE
//       return storyboard;
//   }
class Storyboard {
public:
    Storyboard(std::string initialSceneName, std::vector<Scene> scenes);

    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    const std::string& initialSceneName() const { return m_initialSceneName; }
    const Scene* scene(std::string_view name) const;

    // A new controller of the named scene, its view not loaded yet; nullptr for an unknown name.
    std::unique_ptr<ViewController> instantiateController(std::string_view sceneName) const;
    std::unique_ptr<ViewController> instantiateInitialController() const;

    // The application's window: a controller of the initial scene whose view, loaded, is shown
    // as a top-level window. Keep the controller until the event loop ends; closing the window
    // ends the application through QGuiApplication::quitOnLastWindowClosed (the dialogs and
    // popups of presented scenes never count as last windows).
    std::unique_ptr<ViewController> instantiateInitialWindow() const;

    // Problems of the graph that would only show when a scene loads: scene names declared twice,
    // an unknown initial scene, segues leading to unknown scenes. Empty when the graph is sound.
    std::vector<std::string> wiringErrors() const;

private:
    std::string m_initialSceneName;
    std::map<std::string, Scene, std::less<>> m_scenes;
    std::vector<std::string> m_duplicateNames;
};
