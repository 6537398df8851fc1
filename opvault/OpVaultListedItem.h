#pragma once

#include "opvault/Listing.h"
#include "opvault/OpVaultReader.h"
#include "vault/ListedItem.h"

#include <memory>

namespace opvault {

class OpVault;

// One listed item, or one regular folder listed as an item, of an OPVault. Decrypts through its
// vault while that is unlocked; keeps no key of its own.
class OpVaultListedItem : public ListedItem {
public:
    OpVaultListedItem(std::weak_ptr<OpVault> vault, Item item);
    OpVaultListedItem(std::weak_ptr<OpVault> vault, const Folder& folder);

    std::string_view identifier() const override { return m_item.uuid; }
    std::string_view type() const override { return m_item.type; }
    std::string_view title() const override { return m_item.title; }
    std::string_view urlString() const override { return m_item.location; }
    std::string_view folderIdentifier() const override { return m_item.folder; }
    bool trashed() const override { return m_item.trashed; }
    std::shared_ptr<VaultReader> reader() const override;

    // The details, with the item's times and trash mark beside them. A folder has no details.
    std::expected<DecryptedItem, ItemReadError> decrypt() const override;

    // What the listing knows beyond the seam: category, tags, websites, favourite, times.
    const Item& item() const { return m_item; }
    bool isFolder() const { return m_folder; }
    // The item's attachments, their names decrypted, and one's contents.
    std::expected<AttachmentListing, OpVaultReader::ItemError> attachments() const;
    std::expected<SecretBytes, OpVaultReader::ItemError>
    attachmentContents(const Attachment& attachment) const;

    // The same through the seam: the damaged ones listed by identifier, the contents found again
    // by the attachment's identifier.
    std::expected<std::vector<ItemAttachment>, ItemReadError> listAttachments() const override;
    std::expected<SecretBytes, ItemReadError>
    readAttachment(const ItemAttachment& attachment) const override;

private:
    std::weak_ptr<OpVault> m_vault;
    Item m_item;
    bool m_folder = false;
};

} // namespace opvault
