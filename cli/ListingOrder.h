#pragma once

#include <memory>
#include <vector>

class ListedItem;

// Which of a vault's listed items vorrel-cli shows, and in which order `list` prints them.
class ListingOrder {
public:
    using Items = std::vector<std::shared_ptr<ListedItem>>;

    ListingOrder() = delete;

    // Every item but the tombstones of deleted items, in the vault's order.
    static Items visible(const Items& items);

    // By type, then title as a person reads it (letter case folded, so "eBay" stands before
    // "Wired"), then title as it is, then the vault's order.
    static Items sorted(Items items);
};
