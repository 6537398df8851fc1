/*
 * Indexes the folder items of a vault once, at construction, and answers path and child queries
 * from that index. Paths climb the parent identifiers through find(), while children come from a
 * scan of m_order. Titles and identifiers are copied, so the items need not outlive the tree.
 */
#include "content/FolderTree.h"

#include "content/ItemTypes.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <ranges>

FolderTree::FolderTree(std::span<const std::shared_ptr<ListedItem>> items) {
    for (const auto& item : items) {
        if (!item || !isFolderType(item->type())) {
            continue;
        }
        std::string identifier(item->identifier());
        // The first folder with an identifier wins. Duplicates are left out of m_order as well, so
        // childrenOf lists none twice and its at() finds every entry.
        const auto [where, added] = m_folders.try_emplace(
            identifier, Folder{std::string(item->title()), std::string(item->folderIdentifier())});
        if (added) {
            m_order.push_back(std::move(identifier));
        }
    }
}

const FolderTree::Folder* FolderTree::find(std::string_view identifier) const {
    // An empty identifier means the top level, which is no folder.
    if (identifier.empty()) {
        return nullptr;
    }
    const auto found = m_folders.find(std::string(identifier));
    return found == m_folders.end() ? nullptr : &found->second;
}

std::vector<std::string> FolderTree::pathOf(std::string_view identifier) const {
    std::vector<std::string> titles;
    std::vector<std::string_view> visited;
    // The views point into the caller's text and the map's strings, so nothing may change the map
    // during the climb. With A in B and B in A, starting at A collects A, then B, and stops on
    // meeting A again.
    for (std::string_view at = identifier; const Folder* folder = find(at);) {
        if (std::ranges::find(visited, at) != visited.end()) {
            break;
        }
        visited.push_back(at);
        titles.push_back(folder->title);
        at = folder->parent;
    }
    std::ranges::reverse(titles);
    return titles;
}

std::string FolderTree::joinedPathOf(std::string_view identifier,
                                     std::string_view separator) const {
    std::string joined;
    for (const std::string& title : pathOf(identifier)) {
        if (!joined.empty()) {
            joined += separator;
        }
        joined += title;
    }
    return joined;
}

std::vector<std::string> FolderTree::childrenOf(std::string_view identifier) const {
    std::vector<std::string> children;
    for (const std::string& folder : m_order) {
        const Folder& entry = m_folders.at(folder);
        // A folder naming a parent the vault does not list stands at the top level.
        const bool atTop = entry.parent.empty() || find(entry.parent) == nullptr;
        // The second test keeps a folder filed in itself from being listed as its own child.
        if (identifier.empty() ? atTop : entry.parent == identifier && folder != identifier) {
            children.push_back(folder);
        }
    }
    return children;
}

bool FolderTree::isFolder(std::string_view identifier) const {
    return find(identifier) != nullptr;
}
