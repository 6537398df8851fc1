/*
 * Files the scenes in a map by name and makes controllers from them. The three instantiate methods
 * end in instantiateController, which finds the scene, lets it make the controller and then hands
 * that controller pointers to this storyboard and to the scene. The controller later builds its
 * view and follows its segues through those pointers, so they are set before the caller gets it.
 */
#include "toolkit/Storyboard.h"

#include "toolkit/ViewController.h"

#include <utility>

// NOLINTNEXTLINE(performance-unnecessary-value-param): its scenes are moved from
Storyboard::Storyboard(std::string initialSceneName, std::vector<Scene> scenes)
    : m_initialSceneName(std::move(initialSceneName)) {
    for (auto& scene : scenes) {
        std::string name = scene.name();
        // try_emplace leaves the scene alone when the name is taken, so the first declaration
        // wins: scenes A, B, A give two map entries and one duplicate name, A.
        if (!m_scenes.try_emplace(name, std::move(scene)).second) {
            m_duplicateNames.push_back(std::move(name));
        }
    }
}

const Scene* Storyboard::scene(std::string_view name) const {
    auto found = m_scenes.find(name);
    return found == m_scenes.end() ? nullptr : &found->second;
}

std::unique_ptr<ViewController>
Storyboard::instantiateController(std::string_view sceneName) const {
    const Scene* found = scene(sceneName);
    if (found == nullptr) {
        return nullptr;
    }
    auto controller = found->makeController();
    if (controller) {
        controller->setScene(this, found);
    }
    return controller;
}

std::unique_ptr<ViewController> Storyboard::instantiateInitialController() const {
    return instantiateController(m_initialSceneName);
}

std::unique_ptr<ViewController> Storyboard::instantiateInitialWindow() const {
    auto controller = instantiateInitialController();
    if (controller) {
        // The first view() call loads the view, so viewDidLoad has run before the window shows.
        controller->view()->show();
    }
    return controller;
}

std::vector<std::string> Storyboard::wiringErrors() const {
    std::vector<std::string> errors;
    errors.reserve(m_duplicateNames.size());
    for (const auto& name : m_duplicateNames) {
        errors.push_back("scene \"" + name + "\" is declared more than once");
    }
    if (scene(m_initialSceneName) == nullptr) {
        errors.push_back("the initial scene \"" + m_initialSceneName + "\" is not declared");
    }
    for (const auto& [name, declared] : m_scenes) {
        for (const auto& segue : declared.segues()) {
            if (scene(segue.destinationScene) == nullptr) {
                errors.push_back(
                    "scene \"" + name + "\": segue \"" + segue.identifier.value_or("") +
                    "\" leads to the unknown scene \"" + segue.destinationScene + "\"");
            }
        }
    }
    return errors;
}
