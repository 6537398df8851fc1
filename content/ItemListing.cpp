#include "content/ItemListing.h"

#include "vault/ListedItem.h"

ItemListing listingOf(const ListedItem& item) {
    return {std::string(item.type()), std::string(item.title()), std::string(item.urlString()),
            std::string(item.folderIdentifier()), item.trashed()};
}
