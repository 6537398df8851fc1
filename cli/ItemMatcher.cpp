/*
 * Picks items from a list by comparing folded text, keeping the order of the list and sharing the
 * items with it. named goes from the strictest test to the loosest and stops at the first that
 * finds something, with matching as its last resort.
 */
#include "cli/ItemMatcher.h"

#include "vault/ListedItem.h"

#include <algorithm>
#include <string_view>

#include <QString>

namespace {

QString folded(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
}

} // namespace

ItemMatcher::Items ItemMatcher::matching(const Items& items, const std::string& pattern) {
    const QString needle = folded(pattern);
    if (needle.isEmpty()) {
        return items;
    }
    Items found;
    for (const auto& item : items) {
        if (folded(item->title()).contains(needle) || folded(item->urlString()).contains(needle)) {
            found.push_back(item);
        }
    }
    return found;
}

ItemMatcher::Items ItemMatcher::named(const Items& items, const std::string& name) {
    // A pass of its own, so that an identifier wins even over an earlier item whose title is the
    // same text.
    for (const auto& item : items) {
        if (sameIdentifier(item->identifier(), name)) {
            return {item};
        }
    }
    const QString wanted = folded(name);
    Items found;
    for (const auto& item : items) {
        if (folded(item->title()) == wanted) {
            found.push_back(item);
        }
    }
    // An exact title hides longer ones: "Mail" picks the item "Mail" and not "Mail backup". An
    // empty name that equals no identifier or title returns every item.
    return found.empty() ? matching(items, name) : found;
}

bool ItemMatcher::sameIdentifier(std::string_view identifier, std::string_view name) {
    const auto lower = [](char letter) {
        return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    };
    return identifier.size() == name.size() &&
           std::ranges::equal(identifier, name, {}, lower, lower);
}

bool ItemMatcher::sameFolded(const std::string& left, const std::string& right) {
    return folded(left) == folded(right);
}
