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
    // Each title folded once, not in every comparison.
    struct Keyed {
        QString folded;
        std::shared_ptr<ListedItem> item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) {
        const std::string_view title = item->title();
        keyed.push_back(
            {QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())).toCaseFolded(),
             std::move(item)});
    }
    std::ranges::stable_sort(keyed, [](const Keyed& left, const Keyed& right) {
        if (left.item->type() != right.item->type()) {
            return left.item->type() < right.item->type();
        }
        if (const int order = left.folded.compare(right.folded); order != 0) {
            return order < 0;
        }
        return left.item->title() < right.item->title();
    });
    items.clear();
    for (Keyed& each : keyed) {
        items.push_back(std::move(each.item));
    }
    return items;
}
