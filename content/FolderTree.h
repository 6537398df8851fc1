#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ListedItem;

// The vault's folders as the list of its items gives them: each folder item (any
// "system.folder." type) is filed, like any item, in the folder that encloses it. Answers where
// an item lies as a path of folder titles, for the panes, the search and the exports alike.
class FolderTree {
public:
    FolderTree() = default;
    explicit FolderTree(std::span<const std::shared_ptr<ListedItem>> items);

    // The titles from the outermost folder down to the folder `identifier` names: {"Personal",
    // "Health"}. Empty for no folder or one the vault does not list. A chain that comes back to a
    // folder already on it (a damaged vault) ends before the repetition.
    std::vector<std::string> pathOf(std::string_view identifier) const;
    // The same joined by `separator` ("Personal / Health", "Personal/Health").
    std::string joinedPathOf(std::string_view identifier, std::string_view separator) const;
    // The identifiers of the folders filed directly in `identifier` ("" for the top level), in
    // the vault's order.
    std::vector<std::string> childrenOf(std::string_view identifier) const;
    bool isFolder(std::string_view identifier) const;

private:
    struct Folder {
        std::string title;
        std::string parent;
    };
    const Folder* find(std::string_view identifier) const;

    std::unordered_map<std::string, Folder> m_folders;
    // The folders in the order the vault lists them, for childrenOf.
    std::vector<std::string> m_order;
};
