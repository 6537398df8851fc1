/*
 * Presents one item or folder of a vault, and decrypts details and attachments only when asked.
 * Each such call locks the weak pointer to the vault and asks it for its unlocked reader, so an
 * item that outlives its vault, or whose vault is locked, answers Locked. Attachments come in two
 * layers: attachments and attachmentContents speak the reader's own types and errors, and
 * listAttachments and readAttachment translate them for the general interface.
 */
#include "opvault/OpVaultListedItem.h"

#include "opvault/OpVault.h"
#include "vault/DecryptedItem.h"

#include <algorithm>
#include <utility>

namespace opvault {

OpVaultListedItem::OpVaultListedItem(std::weak_ptr<OpVault> vault, Item item)
    : m_vault(std::move(vault)), m_item(std::move(item)) {}

OpVaultListedItem::OpVaultListedItem(std::weak_ptr<OpVault> vault, const Folder& folder)
    : m_vault(std::move(vault)), m_folder(true) {
    // A folder borrows the item's fields, its parent going into `folder`. Key and details stay
    // empty, so methods that would decrypt them must test m_folder first.
    m_item.uuid = folder.uuid;
    m_item.type = "system.folder.Regular";
    m_item.title = folder.title;
    m_item.folder = folder.parent;
    m_item.created = folder.created;
    m_item.updated = folder.updated;
}

std::shared_ptr<VaultReader> OpVaultListedItem::reader() const {
    return m_vault.lock();
}

std::expected<DecryptedItem, ItemReadError> OpVaultListedItem::decrypt() const {
    // The shared pointer is held for the whole call because the reader lives inside the vault.
    const auto vault = m_vault.lock();
    const OpVaultReader* reader = vault ? vault->unlockedReader() : nullptr;
    if (reader == nullptr) {
        return std::unexpected(ItemReadError::Locked);
    }
    DecryptedItem decrypted;
    // A folder has nothing to decrypt and yields only its times, though it too needs an unlocked
    // vault.
    if (!m_folder) {
        auto details = reader->details(m_item);
        if (!details) {
            return std::unexpected(details.error() == OpVaultReader::ItemError::Locked
                                       ? ItemReadError::Locked
                                       : ItemReadError::Damaged);
        }
        decrypted.details = std::move(*details);
        decrypted.trashed = m_item.trashed;
        // Presence alone decides: a `favourite` of 0 still counts.
        decrypted.favourite = m_item.favourite.has_value();
        decrypted.tags = m_item.tags;
    }
    decrypted.createdAt = m_item.created;
    decrypted.updatedAt = m_item.updated;
    return decrypted;
}

std::expected<AttachmentListing, OpVaultReader::ItemError> OpVaultListedItem::attachments() const {
    const auto vault = m_vault.lock();
    const OpVaultReader* reader = vault ? vault->unlockedReader() : nullptr;
    if (reader == nullptr) {
        return std::unexpected(OpVaultReader::ItemError::Locked);
    }
    if (m_folder) {
        return AttachmentListing{};
    }
    return reader->attachments(m_item);
}

std::expected<SecretBytes, OpVaultReader::ItemError>
OpVaultListedItem::attachmentContents(const Attachment& attachment) const {
    const auto vault = m_vault.lock();
    const OpVaultReader* reader = vault ? vault->unlockedReader() : nullptr;
    if (reader == nullptr) {
        return std::unexpected(OpVaultReader::ItemError::Locked);
    }
    return reader->attachmentContents(m_item, attachment);
}

namespace {

ItemReadError seamError(OpVaultReader::ItemError error) {
    switch (error) {
    case OpVaultReader::ItemError::Locked:
        return ItemReadError::Locked;
    case OpVaultReader::ItemError::AttachmentUnreadable:
        return ItemReadError::Unreadable;
    // The three kinds of damage become one, as the general interface does not tell them apart.
    case OpVaultReader::ItemError::KeyDamaged:
    case OpVaultReader::ItemError::DetailsDamaged:
    case OpVaultReader::ItemError::AttachmentDamaged:
        break;
    }
    return ItemReadError::Damaged;
}

} // namespace

std::expected<std::vector<ItemAttachment>, ItemReadError>
OpVaultListedItem::listAttachments() const {
    const auto listing = attachments();
    if (!listing) {
        return std::unexpected(seamError(listing.error()));
    }
    std::vector<ItemAttachment> listed;
    for (const Attachment& attachment : listing->attachments) {
        listed.push_back({attachment.uuid, attachment.fileName, attachment.size, false});
    }
    // As the user reads them: by the name they were attached under.
    std::ranges::stable_sort(listed, {}, &ItemAttachment::fileName);
    for (const Damage& damage : listing->damaged) {
        // A damaged attachment has no name or size to show, so what the damage names serves as its
        // identifier.
        listed.push_back({damage.where, {}, 0, true, damage.kind == DamageKind::AttachmentIsLink});
    }
    return listed;
}

std::expected<SecretBytes, ItemReadError>
OpVaultListedItem::readAttachment(const ItemAttachment& wanted) const {
    // Lists again rather than trusting the caller's entry, because attachmentContents needs the
    // reader's full Attachment and `wanted` carries only part of it.
    const auto listing = attachments();
    if (!listing) {
        return std::unexpected(seamError(listing.error()));
    }
    const auto found =
        std::ranges::find(listing->attachments, wanted.identifier, &Attachment::uuid);
    // An entry marked damaged is refused even if its identifier matches a listed attachment.
    if (wanted.damaged || found == listing->attachments.end()) {
        return std::unexpected(ItemReadError::Unreadable);
    }
    auto contents = attachmentContents(*found);
    if (!contents) {
        return std::unexpected(seamError(contents.error()));
    }
    // Moved, so that the decrypted contents are not copied into the result, whose error type
    // differs.
    return std::move(*contents);
}

} // namespace opvault
