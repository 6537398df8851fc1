#pragma once

#include "toolkit/Segue.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

class ViewController;

// One scene of a storyboard: its name, how to make its controller, how to build and wire its view,
// and the segues that leave it. Scenes are declared with SceneBuilder (toolkit/SceneBuilder.h),
// which produces this type-erased form; ViewController and Storyboard consume it.
class Scene {
public:
    // A segue leaving this scene, in declaration order. Which widget of the form it uses (the
    // container of an embed, the anchor of a popover, the triggering control of a presentation)
    // is resolved when the scene's view is built: see LoadedView::segueWidgets.
    struct SegueDeclaration {
        std::optional<std::string> identifier;
        Segue::Kind kind;
        std::string destinationScene;
    };

    // What building the view left behind: the form object (kept alive as long as the
    // controller, so wiring lambdas may capture it by reference) and, for every segue
    // declaration, the widget found for it in the form (nullptr when it has none).
    struct LoadedView {
        std::shared_ptr<void> form;
        std::vector<QPointer<QWidget>> segueWidgets;
    };

    using ControllerFactory = std::function<std::unique_ptr<ViewController>()>;
    // Builds the form's widgets into the given view and connects outlets and actions of the
    // given controller, which the scene's ControllerFactory made.
    using ViewBuilder = std::function<LoadedView(ViewController& controller, QWidget& view)>;

    Scene(std::string name, ControllerFactory makeController, ViewBuilder buildView,
          std::vector<SegueDeclaration> segues);

    const std::string& name() const { return m_name; }
    const std::vector<SegueDeclaration>& segues() const { return m_segues; }

    std::unique_ptr<ViewController> makeController() const;
    LoadedView buildView(ViewController& controller, QWidget& view) const;

private:
    std::string m_name;
    ControllerFactory m_makeController;
    ViewBuilder m_buildView;
    std::vector<SegueDeclaration> m_segues;
};
