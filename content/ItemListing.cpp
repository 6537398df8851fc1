/*
 * Builds plain ItemListing values from listed items; a non-empty decrypted location replaces the
 * listed address.
 */
#include "content/ItemListing.h"

#include "vault/DecryptedItem.h"
#include "vault/ListedItem.h"

ItemListing listingOf(const ListedItem& item) {
    // Filled by position: swapping two strings would still compile.
    return {std::string(item.type()), std::string(item.title()), std::string(item.urlString()),
            std::string(item.folderIdentifier()), item.trashed()};
}

ItemListing listingOf(const ListedItem& item, const DecryptedItem& decrypted) {
    ItemListing listing = listingOf(item);
    if (!decrypted.location.empty()) {
        listing.location = decrypted.location;
    }
    return listing;
}
