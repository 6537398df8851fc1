#include "detail/VaultItemDetailViewController.h"

#include <utility>

#include <QSignalBlocker>

VaultItemDetailViewController::VaultItemDetailViewController(QObject* parent)
    : ViewController(parent) {}

VaultItemDetailViewController::~VaultItemDetailViewController() = default;

void VaultItemDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setContainerViews(
        {webforms_WebFormsContainerView(), unsupportedContainerView(), fieldsContainerView()});
    for (const auto& container : containerViews()) {
        if (container) {
            container->hide();
        }
    }
    if (QAbstractButton* button = showAsTextButton()) {
        button->hide();
    }
}

void VaultItemDetailViewController::showItem(std::shared_ptr<VaultItem> item) {
    setItem(std::move(item));
    const std::shared_ptr<VaultItem> shown = this->item();
    if (m_placeholderLabel) {
        m_placeholderLabel->setVisible(!shown);
    }
    QLabel* title = titleField();
    setShowsText(false);
    if (!shown) {
        if (title != nullptr) {
            title->hide();
        }
        if (QAbstractButton* button = showAsTextButton()) {
            button->hide();
        }
        return;
    }
    if (title != nullptr) {
        title->show();
        title->setText(QString::fromStdString(shown->title()));
    }

    const Registry& registry = subDetailViewControllers();
    std::string_view key = shown->type();
    if (!registry.contains(key)) {
        key = shown->type() != webFormType && registry.contains(fieldsKey) ? fieldsKey
                                                                           : unsupportedKey;
    }
    QWidget* visible = unsupportedContainerView();
    if (shown->type() == webFormType) {
        visible = webforms_WebFormsContainerView();
    } else if (key == fieldsKey) {
        visible = fieldsContainerView();
    }
    showContainer(visible);
    if (QAbstractButton* button = showAsTextButton()) {
        // The unsupported pane shows the text already.
        button->setVisible(key != unsupportedKey || shown->type() == webFormType);
    }
    loadInto(key, shown);
}

void VaultItemDetailViewController::showAsTextAction(QObject* sender) {
    const std::shared_ptr<VaultItem> shown = item();
    QAbstractButton* button = showAsTextButton();
    if (!shown || (button != nullptr && button->isHidden())) {
        setShowsText(false);
        return;
    }
    const bool wanted = sender != nullptr && sender == button ? button->isChecked() : !m_showsText;
    if (!wanted) {
        // The item's own pane again, decrypted afresh as every showing is.
        showItem(shown);
        return;
    }
    setShowsText(true);
    showContainer(unsupportedContainerView());
    loadInto(unsupportedKey, shown);
}

void VaultItemDetailViewController::setShowsText(bool shows) {
    m_showsText = shows;
    if (QAbstractButton* button = showAsTextButton()) {
        const QSignalBlocker quiet(button);
        button->setChecked(shows);
    }
}

void VaultItemDetailViewController::showContainer(QWidget* visible) {
    for (const auto& container : containerViews()) {
        if (container) {
            container->hide();
        }
    }
    if (visible != nullptr) {
        visible->show();
    }
}

void VaultItemDetailViewController::loadInto(std::string_view key,
                                             const std::shared_ptr<VaultItem>& shown) {
    const Registry& registry = subDetailViewControllers();
    auto entry = registry.find(key);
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
