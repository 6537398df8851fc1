/*
 * Copies an index row's texts and trashed flag into a listing of its own.
 */
#include "cli/VaultItemListing.h"

#include "vault/VaultItem.h"

ItemListing listingOf(const VaultItem& item) {
    return {std::string(item.type()), std::string(item.title()), std::string(item.urlString()),
            std::string(item.folderIdentifier()), item.trashed()};
}
