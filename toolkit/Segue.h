#pragma once

#include <optional>
#include <string>

class ViewController;

// One transition between two scenes, as handed to ViewController::prepareForSegue.
//
// A segue is a value: it names the transition (its identifier, absent for a segue declared
// without one), the controller that starts it (source) and the freshly created controller of the
// destination scene, whose view is not loaded yet when prepareForSegue sees it. The storyboard
// creates segues; tests may construct them directly to drive prepareForSegue.
class Segue {
public:
    enum class Kind {
        Embed,   // the destination's view is placed inside a container widget of the source scene
        Present, // the destination is shown over the source's window in a window-modal dialog
        Popover, // the destination is shown in a popup frame anchored below a control
    };

    Segue(std::optional<std::string> identifier, ViewController* source,
          ViewController* destination, Kind kind);

    const std::optional<std::string>& identifier() const { return m_identifier; }
    ViewController* sourceController() const { return m_source; }
    ViewController* destinationController() const { return m_destination; }
    Kind kind() const { return m_kind; }

    // The destination as the controller class the scene graph promises for this segue, or
    // nullptr when it is of another class (a wiring error of the scene graph).
    template <class Controller> Controller* destinationAs() const {
        return dynamic_cast<Controller*>(m_destination);
    }

private:
    std::optional<std::string> m_identifier;
    ViewController* m_source;
    ViewController* m_destination;
    Kind m_kind;
};
