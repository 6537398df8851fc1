#include "detail/VaultItemDetailViewController.h"

#include <utility>

VaultItemDetailViewController::VaultItemDetailViewController(QObject* parent)
    : ViewController(parent) {}

VaultItemDetailViewController::~VaultItemDetailViewController() = default;

void VaultItemDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setContainerViews({webforms_WebFormsContainerView(), unsupportedContainerView()});
    for (const auto& container : containerViews()) {
        if (container) {
            container->hide();
        }
    }
}

void VaultItemDetailViewController::showItem(std::shared_ptr<VaultItem> item) {
    setItem(std::move(item));
    const std::shared_ptr<VaultItem> shown = this->item();
    QLabel* title = titleField();
    if (!shown) {
        if (title != nullptr) {
            title->hide();
        }
        return;
    }
    if (title != nullptr) {
        title->show();
        title->setText(QString::fromStdString(shown->title()));
    }
    for (const auto& container : containerViews()) {
        if (container) {
            container->hide();
        }
    }
    QWidget* visible = shown->type() == webFormType ? webforms_WebFormsContainerView()
                                                    : unsupportedContainerView();
    if (visible != nullptr) {
        visible->show();
    }

    const Registry& registry = subDetailViewControllers();
    auto entry = registry.find(shown->type());
    if (entry == registry.end()) {
        entry = registry.find(unsupportedKey);
    }
    VaultItemDetailSubViewController* chosen =
        entry != registry.end() ? entry->second.value() : nullptr;
    // A hidden pane must not keep the previous item's secrets: every other one is emptied.
    emptyPanes(chosen);
    if (chosen != nullptr) {
        chosen->loadItem(shown);
    }
}

void VaultItemDetailViewController::clearItem() {
    setItem(nullptr);
    if (QLabel* title = titleField()) {
        title->clear();
        title->hide();
    }
    for (const auto& container : containerViews()) {
        if (container) {
            container->hide();
        }
    }
    emptyPanes(nullptr);
}

void VaultItemDetailViewController::emptyPanes(const VaultItemDetailSubViewController* except) {
    for (const auto& [key, box] : subDetailViewControllers()) {
        VaultItemDetailSubViewController* pane = box.value();
        if (pane != nullptr && pane != except && pane->item() != nullptr) {
            pane->loadItem(nullptr);
        }
    }
}

void VaultItemDetailViewController::prepareForSegue(const Segue& segue, QObject* /*sender*/) {
    if (!segue.identifier()) {
        return;
    }
    const std::string& identifier = *segue.identifier();
    if (!identifier.starts_with(segueIdentifierPrefix)) {
        return;
    }
    // Every segue of this scene leads to a pane; a destination of another class registers an
    // empty box, which loads nothing.
    m_subDetailViewControllers.insert_or_assign(
        identifier.substr(segueIdentifierPrefix.size()),
        Weak<VaultItemDetailSubViewController>(
            segue.destinationAs<VaultItemDetailSubViewController>()));
}
