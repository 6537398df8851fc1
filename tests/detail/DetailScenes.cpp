/*
 * Builds the detail storyboard from its five scenes and loads the Detail scene for tests. Loading
 * the view runs the embed segues, which fill the controller's registry; the panes are then looked
 * up there and cast to their classes. A pane that is absent or of another class is left null, so
 * tests check the pointers first.
 */
#include "tests/detail/DetailScenes.h"

#include "vault/ListedItem.h"

#include <QApplication>
#include <QTest>

Scene detailScene();
Scene webFormScene();
Scene unsupportedScene();
Scene fieldsScene();
Scene popoverScene();

namespace detailtests {

const Storyboard& detailStoryboard() {
    // Built on the first call and then shared by all later ones.
    static const Storyboard storyboard("Detail", {detailScene(), webFormScene(), unsupportedScene(),
                                                  fieldsScene(), popoverScene()});
    return storyboard;
}

LoadedDetail loadDetailScene() {
    LoadedDetail loaded;
    loaded.owner = detailStoryboard().instantiateController("Detail");
    loaded.detail = dynamic_cast<VaultItemDetailViewController*>(loaded.owner.get());
    if (loaded.detail == nullptr) {
        return loaded;
    }
    // Has to come before the registry is read, since the panes register only while the view loads.
    loaded.detail->view();
    const auto& registry = loaded.detail->subDetailViewControllers();
    if (auto found = registry.find("webforms.WebForm"); found != registry.end()) {
        loaded.webForm = dynamic_cast<webforms_WebFormViewController*>(found->second.value());
    }
    if (auto found = registry.find("unsupported"); found != registry.end()) {
        loaded.unsupported = dynamic_cast<UnsupportedViewController*>(found->second.value());
    }
    if (auto found = registry.find("fields"); found != registry.end()) {
        loaded.fields = dynamic_cast<ItemFieldsViewController*>(found->second.value());
    }
    return loaded;
}

void LoadedDetail::showAsText(std::shared_ptr<ListedItem> item) const {
    // The item must be shown first, because the action works on the current item.
    detail->showItem(std::move(item));
    detail->showAsTextAction(nullptr);
}

bool LoadedDetail::showActive() const {
    QWidget* window = view();
    window->resize(520, 360);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace detailtests
