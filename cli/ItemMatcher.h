#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ListedItem;

// Which items a pattern or a name picks, by the viewer's search rule: the title or location
// (from the index) contains the text after Unicode case folding.
class ItemMatcher {
public:
    using Items = std::vector<std::shared_ptr<ListedItem>>;

    ItemMatcher() = delete;

    // The items whose title or location contains `pattern`; an empty pattern keeps all.
    static Items matching(const Items& items, const std::string& pattern);

    // The item `name` means: the one whose identifier is `name` in any letter case; else those
    // whose title equals it after case folding; else those the search rule matches. Several mean
    // the caller must not choose. One pass over the items when an identifier matches.
    static Items named(const Items& items, const std::string& name);

    // Whether `identifier` is `name` in any letter case (identifiers are hex digits).
    static bool sameIdentifier(std::string_view identifier, std::string_view name);

    // Whether two texts are equal after Unicode case folding.
    static bool sameFolded(const std::string& left, const std::string& right);
};
