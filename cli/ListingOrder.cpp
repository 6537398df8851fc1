/*
 * Filters and orders a vault's items without changing them: both functions hand back vectors of
 * shared pointers to the same items.
 */
#include "cli/ListingOrder.h"

#include "content/ItemTypes.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <string_view>

#include <QString>

ListingOrder::Items ListingOrder::visible(const Items& items) {
    Items shown;
    shown.reserve(items.size());
    for (const auto& item : items) {
        if (item->type() != tombstoneType) {
            shown.push_back(item);
        }
    }
    return shown;
}

ListingOrder::Items ListingOrder::sorted(Items items) {
    // Each title folded once, and what the comparisons read kept beside it, not in the items.
    struct Keyed {
        // The views need the items alive; `items` holds them until the sort is over.
        std::string_view type;
        QString folded;
        std::string_view title;
        std::size_t position;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (std::size_t position = 0; position < items.size(); ++position) {
        const ListedItem& item = *items[position];
        const std::string_view title = item.title();
        keyed.push_back(
            {item.type(),
             QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())).toCaseFolded(),
             title, position});
    }
    // The position breaks the last ties, so a plain sort keeps the vault's order.
    std::ranges::sort(keyed, [](const Keyed& left, const Keyed& right) {
        if (left.type != right.type) {
            return left.type < right.type;
        }
        if (const int order = left.folded.compare(right.folded); order != 0) {
            return order < 0;
        }
        // Reached only when the titles are equal once folded: "eBay" goes before "ebay", as B has
        // the lower byte value.
        if (left.title != right.title) {
            return left.title < right.title;
        }
        return left.position < right.position;
    });
    Items ordered;
    ordered.reserve(items.size());
    for (const Keyed& each : keyed) {
        // Each position occurs once, so no pointer is moved twice; the emptied `items` is this
        // function's own vector and is not read again.
        ordered.push_back(std::move(items[each.position]));
    }
    return ordered;
}
