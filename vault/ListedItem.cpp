/*
 * Gives formats without attachments their inherited behaviour: an empty list that counts as
 * success, and a failed read.
 */
#include "vault/ListedItem.h"

ListedItem::~ListedItem() = default;

std::expected<std::vector<ItemAttachment>, ItemReadError> ListedItem::listAttachments() const {
    return {};
}

std::expected<SecretBytes, ItemReadError>
ListedItem::readAttachment(const ItemAttachment& /*attachment*/) const {
    return std::unexpected(ItemReadError::Unreadable);
}
