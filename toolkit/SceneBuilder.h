#pragma once

#include "toolkit/Scene.h"
#include "toolkit/Segue.h"
#include "toolkit/ViewController.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

// Declares one scene with typed wiring.
//
//   Controller: the scene's controller class, derived from ViewController and default
//               constructible; the storyboard makes a new one each time the scene is instantiated.
//   Form:       the class that builds the scene's widgets: a uic-generated Ui:: class of a
//               QWidget-based .ui form, or any default-constructible type with
//               `void setupUi(QWidget*)`. One form object lives as long as its controller.
//
// Example (resources/scenes/RootScene.cpp):
//
//   Scene rootScene() {
//       using Form = Ui::RootScene;
//       return SceneBuilder<MainViewController, Form>("Root")
//           .wire([](MainViewController& controller, Form& form) {
//               controller.setAuthContainerView(form.authContainerView);
//           })
//           .embed("authEmbed", "Unlock", &Form::authContainerView)
//           .embed("vaultEmbed", "Browsing", &Form::vaultContainerView)
//           .present("vaultSelect", "Selection")
//           .build();
//   }
//
// Widgets of the form are named by a pointer to a member of the form (&Form::okButton) or by any
// callable taking Form& and returning a pointer to a widget.
template <class Controller, class Form>
    requires std::derived_from<Controller, ViewController> && std::default_initializable<Form>
class SceneBuilder {
public:
    explicit SceneBuilder(std::string name) : m_name(std::move(name)) {}

    // Adds a wiring step: assign outlets (controller.setX(form.x)) and connect the form's signals
    // to the controller's actions (see toolkit/Actions.h). Steps run in the order added, after
    // the form's widgets exist and before any embed segue is prepared or viewDidLoad runs.
    SceneBuilder& wire(std::function<void(Controller&, Form&)> wiring) {
        m_wirings.push_back(std::move(wiring));
        return *this;
    }

    // An embed segue, performed while the view loads (and again whenever the controller performs
    // it by identifier): the destination's view fills `container`.
    template <class Widget>
    SceneBuilder& embed(std::optional<std::string> identifier, std::string destinationScene,
                        Widget container) {
        return add(std::move(identifier), Segue::Kind::Embed, std::move(destinationScene),
                   widgetGetter(std::move(container)));
    }

    // A segue that presents the destination over this scene's window in a window-modal dialog,
    // performed by performSegueWithIdentifier.
    SceneBuilder& present(std::optional<std::string> identifier, std::string destinationScene) {
        return add(std::move(identifier), Segue::Kind::Present, std::move(destinationScene),
                   nullptr);
    }

    // The same, also performed whenever the button `trigger` is clicked (sender: the button).
    template <class Widget>
    SceneBuilder& present(std::optional<std::string> identifier, std::string destinationScene,
                          Widget trigger) {
        return add(std::move(identifier), Segue::Kind::Present, std::move(destinationScene),
                   widgetGetter(std::move(trigger)));
    }

    // A segue that shows the destination in a popup anchored below `anchor`. When the anchor is
    // a button, clicking it performs the segue (sender: the button); otherwise only
    // performSegueWithIdentifier does.
    template <class Widget>
    SceneBuilder& popover(std::optional<std::string> identifier, std::string destinationScene,
                          Widget anchor) {
        return add(std::move(identifier), Segue::Kind::Popover, std::move(destinationScene),
                   widgetGetter(std::move(anchor)));
    }

    Scene build() const {
        auto wirings = m_wirings;
        auto getters = m_getters;
        Scene::ViewBuilder buildView = [wirings, getters](ViewController& controller,
                                                          QWidget& view) {
            auto form = std::make_shared<Form>();
            form->setupUi(&view);
            auto& typed = static_cast<Controller&>(controller);
            for (const auto& wiring : wirings) {
                wiring(typed, *form);
            }
            Scene::LoadedView loaded{form, {}};
            for (const auto& getter : getters) {
                loaded.segueWidgets.emplace_back(getter ? getter(*form) : nullptr);
            }
            return loaded;
        };
        return Scene(
            m_name, [] { return std::make_unique<Controller>(); }, std::move(buildView), m_segues);
    }

private:
    using WidgetGetter = std::function<QWidget*(Form&)>;

    template <class Widget> static WidgetGetter widgetGetter(Widget widget) {
        return [widget](Form& form) -> QWidget* {
            return std::invoke(widget, form);
        };
    }

    SceneBuilder& add(std::optional<std::string> identifier, Segue::Kind kind,
                      std::string destinationScene, WidgetGetter getter) {
        m_segues.push_back({std::move(identifier), kind, std::move(destinationScene)});
        m_getters.push_back(std::move(getter));
        return *this;
    }

    std::string m_name;
    std::vector<std::function<void(Controller&, Form&)>> m_wirings;
    std::vector<Scene::SegueDeclaration> m_segues;
    std::vector<WidgetGetter> m_getters;
};
