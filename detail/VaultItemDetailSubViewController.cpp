#include "detail/VaultItemDetailSubViewController.h"

#include "content/SecretWipe.h"

#include <type_traits>
#include <utility>
#include <variant>

VaultItemDetailSubViewController::VaultItemDetailSubViewController(QObject* parent)
    : ViewController(parent) {}

VaultItemDetailSubViewController::~VaultItemDetailSubViewController() = default;

void VaultItemDetailSubViewController::displayInfo(const nlohmann::json& /*info*/) {}

void VaultItemDetailSubViewController::clearInfo() {}

void VaultItemDetailSubViewController::loadItem(std::shared_ptr<VaultItem> item) {
    setItem(std::move(item));
    const std::shared_ptr<VaultItem> current = this->item();
    if (!current) {
        hideFailure();
        clearInfo();
        return;
    }
    auto info = current->info();
    if (!info) {
        showFailure(failureMessage(info.error()));
        return;
    }
    const auto decrypted = info->find("decrypted");
    if (decrypted == info->end() || !decrypted->is_object()) {
        showFailure(damagedItemMessage());
        wipeJson(*info);
        return;
    }
    hideFailure();
    displayInfo(*decrypted);
    // The views hold what they show; the decrypted file does not outlive its showing.
    wipeJson(*info);
}

QAction* VaultItemDetailSubViewController::menuAction(MenuEntry /*entry*/) const {
    return nullptr;
}

ItemListing VaultItemDetailSubViewController::listing() const {
    const std::shared_ptr<VaultItem> shown = item();
    if (!shown) {
        return {};
    }
    return {std::string(shown->type()), std::string(shown->title()),
            std::string(shown->urlString()), std::string(shown->folderIdentifier()),
            shown->trashed()};
}

QString VaultItemDetailSubViewController::failureMessage(const VaultItem::InfoError& error) {
    using LoadContentError = VaultItem::VaultItemError::LoadContentError;
    return std::visit(
        [](auto cause) -> QString {
            if constexpr (std::is_same_v<decltype(cause), LoadContentError>) {
                if (cause == LoadContentError::FailLoadFile) {
                    return tr("This item's file is missing or cannot be read.");
                }
                return damagedItemMessage();
            } else {
                return tr("The vault is locked.");
            }
        },
        error);
}

QString VaultItemDetailSubViewController::damagedItemMessage() {
    return tr("This item's file is damaged.");
}

void VaultItemDetailSubViewController::showFailure(const QString& message) {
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
