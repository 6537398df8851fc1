/*
 * Routes the selected item to one of several embedded panes. prepareForSegue fills the registry as
 * panes are embedded, and viewDidLoad collects their containers. showItem then turns the item's
 * type into a registry key, shows that key's container and calls loadInto, which empties the other
 * panes before loading the chosen one. showAsTextAction takes the same last two steps with the
 * unsupported key and goes back through showItem. clearItem hides the containers and empties the
 * panes.
 */
#include "detail/VaultItemDetailViewController.h"

#include "toolkit/BidiControlMarks.h"

#include <utility>

#include <QSignalBlocker>

VaultItemDetailViewController::VaultItemDetailViewController(QObject* parent)
    : ViewController(parent) {}

VaultItemDetailViewController::~VaultItemDetailViewController() = default;

void VaultItemDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The list copies the outlets as they are now, so they must be connected before this runs; a
    // container set later would not be hidden when panes switch. An unconnected outlet leaves a
    // null entry, hence the checks in the loops over the list.
    setContainerViews(
        {webforms_WebFormsContainerView(), unsupportedContainerView(), fieldsContainerView()});
    if (QLabel* trash = trashLabel()) {
        trash->hide();
    }
    for (const auto& container : containerViews()) {
        if (container) {
            container->hide();
        }
    }
    showShowAsText(false);
}

// Button and shortcut change together: hiding the button alone would leave the key working.
// showAsTextAction also reads the hidden button as a sign that there is nothing to switch.
void VaultItemDetailViewController::showShowAsText(bool visible) {
    if (QAbstractButton* button = showAsTextButton()) {
        button->setVisible(visible);
    }
    if (QAction* shortcut = showAsTextShortcut()) {
        shortcut->setEnabled(visible);
    }
}

void VaultItemDetailViewController::showItem(std::shared_ptr<ListedItem> item) {
    setItem(std::move(item));
    const std::shared_ptr<ListedItem> shown = this->item();
    if (m_placeholderLabel) {
        m_placeholderLabel->setVisible(!shown);
    }
    QLabel* title = titleField();
    // Resets the text mode for each item, and is also what ends it when showAsTextAction comes
    // back through here.
    setShowsText(false);
    if (QLabel* trash = trashLabel()) {
        trash->setVisible(shown && shown->trashed());
    }
    if (m_attachmentsSection) {
        m_attachmentsSection->show(shown);
    }
    if (!shown) {
        if (title != nullptr) {
            title->hide();
        }
        showShowAsText(false);
        return;
    }
    if (title != nullptr) {
        title->show();
        title->setText(BidiControlMarks::visible(QString::fromUtf8(shown->title())));
    }

    const std::string_view key = paneKeyFor(shown->type());
    showContainer(containerFor(key));
    // The unsupported pane shows the text already.
    showShowAsText(key != unsupportedKey);
    loadInto(key, shown);
}

// Tries the type's own key, then the shared key from the type table, then the unsupported one. A
// direct match returns a view of the registry's key rather than of `type`, so it stays valid after
// the argument is gone, until that entry is removed.
std::string_view VaultItemDetailViewController::paneKeyFor(std::string_view type) const {
    const Registry& registry = subDetailViewControllers();
    if (const auto own = registry.find(type); own != registry.end()) {
        return own->first;
    }
    const std::string_view shared = paneKeyOf(type);
    return registry.contains(shared) ? shared : unsupportedKey;
}

QWidget* VaultItemDetailViewController::containerFor(std::string_view key) const {
    const std::pair<std::string_view, QWidget*> containers[] = {
        {webFormType, webforms_WebFormsContainerView()},
        {fieldsKey, fieldsContainerView()},
    };
    for (const auto& [containerKey, container] : containers) {
        if (containerKey == key) {
            return container;
        }
    }
    return unsupportedContainerView();
}

QAction* VaultItemDetailViewController::paneMenuAction(
    VaultItemDetailSubViewController::MenuEntry entry) const {
    // The map iterates in key order, so a pane under "fields" is asked before one under
    // "unsupported", whichever was embedded first. Hidden panes are asked too; a destroyed one
    // reads as null and is skipped.
    for (const auto& [key, box] : subDetailViewControllers()) {
        if (const VaultItemDetailSubViewController* pane = box.value()) {
            if (QAction* action = pane->menuAction(entry)) {
                return action;
            }
        }
    }
    return nullptr;
}

void VaultItemDetailViewController::showAsTextAction(QObject* sender) {
    const std::shared_ptr<ListedItem> shown = item();
    QAbstractButton* button = showAsTextButton();
    // isHidden tells whether the button itself was hidden; isVisible would also be false while a
    // parent is not on screen.
    if (!shown || (button != nullptr && button->isHidden())) {
        // Takes back the check mark that the click or shortcut has just toggled.
        setShowsText(false);
        return;
    }
    // A clicked checkable button has already toggled, so its state is the wanted one. Any other
    // sender, or none, flips m_showsText: false gives true and shows the text, and the next call
    // gives false and restores the item's pane.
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
        // setChecked emits toggled; blocking it keeps this update from being taken for the user's
        // own switch.
        const QSignalBlocker quiet(button);
        button->setChecked(shows);
    }
    if (QAction* shortcut = showAsTextShortcut()) {
        const QSignalBlocker quiet(shortcut);
        shortcut->setChecked(shows);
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
                                             const std::shared_ptr<ListedItem>& shown) {
    const Registry& registry = subDetailViewControllers();
    auto entry = registry.find(key);
    // With no entry for the key, nor one for the unsupported pane, or with a pane already
    // destroyed, `chosen` is null: the panes are still emptied and nothing is loaded.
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
    if (m_attachmentsSection) {
        m_attachmentsSection->show(nullptr);
    }
    if (QLabel* title = titleField()) {
        title->clear();
        title->hide();
    }
    for (const auto& container : containerViews()) {
        if (container) {
            container->hide();
        }
    }
    // As before any item was chosen: the placeholder, and no "Show as Text" for nothing.
    showShowAsText(false);
    if (m_placeholderLabel) {
        m_placeholderLabel->show();
    }
    emptyPanes(nullptr);
}

void VaultItemDetailViewController::emptyPanes(const VaultItemDetailSubViewController* except) {
    for (const auto& [key, box] : subDetailViewControllers()) {
        VaultItemDetailSubViewController* pane = box.value();
        // A pane without an item has nothing to empty. One whose load failed still holds its item,
        // so it is reset too, and its failure line goes with it.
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
    auto* pane = segue.destinationAs<VaultItemDetailSubViewController>();
    if (pane != nullptr) {
        connect(pane, &VaultItemDetailSubViewController::itemLinkActivated, this,
                &VaultItemDetailViewController::itemLinkActivated);
    }
    // The key is what follows the prefix: "itemEmbed-fields" registers under "fields". A later
    // segue with the same key replaces the earlier box.
    m_subDetailViewControllers.insert_or_assign(identifier.substr(segueIdentifierPrefix.size()),
                                                Weak<VaultItemDetailSubViewController>(pane));
}
