/*
 * Keeps a scene's two callables and its segue list, and runs the callables on request, accepting
 * that either may be empty.
 */
#include "toolkit/Scene.h"

#include "toolkit/ViewController.h"

#include <utility>

Scene::Scene(std::string name, ControllerFactory makeController, ViewBuilder buildView,
             std::vector<SegueDeclaration> segues)
    : m_name(std::move(name)), m_makeController(std::move(makeController)),
      m_buildView(std::move(buildView)), m_segues(std::move(segues)) {}

std::unique_ptr<ViewController> Scene::makeController() const {
    return m_makeController ? m_makeController() : nullptr;
}

Scene::LoadedView Scene::buildView(ViewController& controller, QWidget& view) const {
    if (!m_buildView) {
        return {nullptr, std::vector<QPointer<QWidget>>(m_segues.size())};
    }
    LoadedView loaded = m_buildView(controller, view);
    // Keeps segueWidgets parallel to the segues: with three segues and one widget returned, two
    // null pointers are appended.
    loaded.segueWidgets.resize(m_segues.size());
    return loaded;
}
