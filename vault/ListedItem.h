#pragma once

#include "vault/ItemAttachment.h"
#include "vault/SecretBytes.h"
#include "vault/VaultErrors.h"

#include <expected>
#include <memory>
#include <string_view>
#include <vector>

// One item as the list of a vault's items knows it, whatever the vault's format: what can be
// shown before the item is decrypted, and the decryption of its details on request.
//
// The views last as long as the item (a format may keep them in storage the item shares).
class VaultReader;
struct DecryptedItem;

class ListedItem {
public:
    ListedItem() = default;
    ListedItem(const ListedItem&) = delete;
    ListedItem& operator=(const ListedItem&) = delete;
    virtual ~ListedItem();

    // Unique within the vault.
    virtual std::string_view identifier() const = 0;
    // The item type, as the agile keychain names it ("webforms.WebForm", "system.folder.Regular",
    // ...); other formats map their categories onto these names.
    virtual std::string_view type() const = 0;
    virtual std::string_view title() const = 0;
    // The item's main website or location, as the list shows it; may be empty.
    virtual std::string_view urlString() const = 0;
    // The identifier of the folder the item is filed in; empty for an item in no folder.
    virtual std::string_view folderIdentifier() const = 0;
    virtual bool trashed() const = 0;
    // The vault the item was listed from; the item does not keep it alive (null once it is gone).
    virtual std::shared_ptr<VaultReader> reader() const = 0;

    // The item decrypted (vault/DecryptedItem.h), afresh on every call; the caller owns the
    // secrets in it and wipes them when done.
    virtual std::expected<DecryptedItem, ItemReadError> decrypt() const = 0;

    // The files attached to the item, by file name, their contents still encrypted. The base has
    // none: a format without attachments (the agile keychain) keeps it.
    virtual std::expected<std::vector<ItemAttachment>, ItemReadError> listAttachments() const;
    // One of them (as listAttachments named it) decrypted, afresh on every call; the caller owns
    // the secret. The base has none to read (Unreadable).
    virtual std::expected<SecretBytes, ItemReadError>
    readAttachment(const ItemAttachment& attachment) const;
};
