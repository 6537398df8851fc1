#pragma once

#include "detail/ItemFieldsViewController.h"
#include "detail/UnsupportedViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "toolkit/Storyboard.h"
#include "toolkit/ViewController.h"
#include "vault/ListedItem.h"

#include <functional>
#include <memory>
#include <ostream>

#include <QString>
#include <QWidget>

// Failure messages print QStrings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace detailtests {

// The detail scene with its panes and popover, as the main storyboard declares them.
const Storyboard& detailStoryboard();

// A Detail scene, its view loaded, and the panes its embed segues registered.
struct LoadedDetail {
    std::unique_ptr<ViewController> owner;
    VaultItemDetailViewController* detail = nullptr;
    webforms_WebFormViewController* webForm = nullptr;
    UnsupportedViewController* unsupported = nullptr;
    ItemFieldsViewController* fields = nullptr;

    QWidget* view() const { return detail->view(); }
    // Shows the scene as the active window (shortcuts and popovers need one). False when the
    // platform never activated it.
    bool showActive() const;
    // Shows the item, then switches to its text ("Show as Text"), which the unsupported pane
    // shows.
    void showAsText(std::shared_ptr<ListedItem> item) const;
};

LoadedDetail loadDetailScene();

// A loaded scene of the storyboard, cast to its controller class.
template <class Controller> std::unique_ptr<Controller> loadScene(const char* name) {
    std::unique_ptr<ViewController> made = detailStoryboard().instantiateController(name);
    auto* typed = dynamic_cast<Controller*>(made.get());
    if (typed == nullptr) {
        return nullptr;
    }
    made.release();
    typed->view();
    return std::unique_ptr<Controller>(typed);
}

// Runs the event loop until `done` holds or `timeoutMs` passes; whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace detailtests
