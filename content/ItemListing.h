#pragma once

#include <string>

class ListedItem;
struct DecryptedItem;

// What the vault's listing (its index) knows of an item without decrypting it: all that the
// content model needs besides the decrypted payload. A plain value, whatever the vault format.
struct ItemListing {
    // The item type's identifier ("webforms.WebForm"); see content/ItemTypes.h.
    std::string type;
    std::string title;
    // The address the listing gives (a login's website); empty for none.
    std::string location;
    // The identifier of the folder the item is filed in; empty for none.
    std::string folderIdentifier;
    bool trashed = false;
};

// What `item`'s listing says, as a plain value.
ItemListing listingOf(const ListedItem& item);
// The same, with the item's own location from its decryption where it has one.
ItemListing listingOf(const ListedItem& item, const DecryptedItem& decrypted);
