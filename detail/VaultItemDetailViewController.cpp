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
    if (m_placeholderLabel) {
        m_placeholderLabel->setVisible(!shown);
    }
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
    if (entry != registry.end()) {
        if (VaultItemDetailSubViewController* pane = entry->second.value()) {
            pane->loadItem(shown);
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
