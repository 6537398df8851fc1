/*
 * Carries an item from selection to the pane: loadItem stores it, decrypts it, and then either
 * hands the details to displayInfo or, on an error, empties the pane and puts one line in the
 * failure label. Subclasses plug in through displayInfo and clearInfo, which do nothing here.
 * listing and folderPath answer from the stored item, so a pane can call them while it is being
 * filled.
 */
#include "detail/VaultItemDetailSubViewController.h"

#include "content/FolderTree.h"
#include "content/SecretWipe.h"
#include "vault/DecryptedItem.h"
#include "vault/VaultReader.h"

#include <utility>

VaultItemDetailSubViewController::VaultItemDetailSubViewController(QObject* parent)
    : ViewController(parent) {}

VaultItemDetailSubViewController::~VaultItemDetailSubViewController() = default;

void VaultItemDetailSubViewController::displayInfo(const nlohmann::json& /*info*/) {}

void VaultItemDetailSubViewController::clearInfo() {}

void VaultItemDetailSubViewController::loadItem(std::shared_ptr<ListedItem> item) {
    setItem(std::move(item));
    // Cleared before decrypting, so that after a failed load listing() does not report the
    // previous item's location.
    m_ownLocation.clear();
    const std::shared_ptr<ListedItem> current = this->item();
    if (!current) {
        hideFailure();
        clearInfo();
        return;
    }
    auto decrypted = current->decrypt();
    if (!decrypted) {
        showFailure(failureMessage(decrypted.error()));
        return;
    }
    hideFailure();
    // Set before displayInfo runs, so a pane that calls listing() while showing the item already
    // gets this location.
    m_ownLocation = std::move(decrypted->location);
    displayInfo(decrypted->details);
    // The views hold what they show; the decrypted details do not outlive their showing.
    wipeJson(decrypted->details);
}

QAction* VaultItemDetailSubViewController::menuAction(MenuEntry /*entry*/) const {
    return nullptr;
}

ItemListing VaultItemDetailSubViewController::listing() const {
    const std::shared_ptr<ListedItem> shown = item();
    if (!shown) {
        return {};
    }
    ItemListing listed = listingOf(*shown);
    // The decrypted location wins over the index's; an empty one leaves the index's value in
    // place.
    if (!m_ownLocation.empty()) {
        listed.location = m_ownLocation;
    }
    return listed;
}

QString VaultItemDetailSubViewController::folderPath() const {
    const std::shared_ptr<ListedItem> shown = item();
    const auto vault = shown ? shown->reader() : nullptr;
    if (!vault || shown->folderIdentifier().empty()) {
        return {};
    }
    const FolderTree folders(vault->listedItems());
    return QString::fromStdString(folders.joinedPathOf(shown->folderIdentifier(), " / "));
}

QString VaultItemDetailSubViewController::failureMessage(ItemReadError error) {
    switch (error) {
    case ItemReadError::Unreadable:
        return tr("This item's file is missing or cannot be read.");
    case ItemReadError::Damaged:
        // Leaves the switch for the shared return below, which also answers for a value outside
        // the enumerators.
        break;
    case ItemReadError::Locked:
        return tr("The vault is locked.");
    case ItemReadError::IsLink:
        return tr("This item's file is a symbolic link; Vorrel does not follow links inside a "
                  "vault.");
    }
    return damagedItemMessage();
}

QString VaultItemDetailSubViewController::damagedItemMessage() {
    return tr("This item's file is damaged.");
}

void VaultItemDetailSubViewController::showFailure(const QString& message) {
    // Set before clearInfo, so an override can tell a failure from an emptied pane: for a null
    // item hideFailure has already reset the flag.
    m_showsFailure = true;
    clearInfo();
    if (m_failureLabel) {
        m_failureLabel->setText(message);
        m_failureLabel->show();
    }
}

void VaultItemDetailSubViewController::hideFailure() {
    m_showsFailure = false;
    if (m_failureLabel) {
        m_failureLabel->clear();
        m_failureLabel->hide();
    }
}
