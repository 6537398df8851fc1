/*
 * Checks how `FolderTree` turns a flat list of items, where a folder names its parent by
 * identifier, into paths and lists of children. `Listed` stands in for a vault's item and
 * `folder()` makes one of a folder's type. Each test builds a list, makes a tree from it and asks
 * the tree, with parents that are missing, circular or listed late among the cases.
 */
#include "content/FolderTree.h"

#include "vault/DecryptedItem.h"
#include "vault/ListedItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the list knows of an item, and nothing to decrypt.
class Listed : public ListedItem {
public:
    Listed(std::string identifier, std::string type, std::string title, std::string folder)
        : m_identifier(std::move(identifier)), m_type(std::move(type)), m_title(std::move(title)),
          m_folder(std::move(folder)) {}
    std::string_view identifier() const override { return m_identifier; }
    std::string_view type() const override { return m_type; }
    std::string_view title() const override { return m_title; }
    std::string_view urlString() const override { return {}; }
    std::string_view folderIdentifier() const override { return m_folder; }
    bool trashed() const override { return false; }
    std::shared_ptr<VaultReader> reader() const override { return nullptr; }
    // Always locked, and `reader()` is null: the tree has to manage with identifier, type, title
    // and parent.
    std::expected<DecryptedItem, ItemReadError> decrypt() const override {
        return std::unexpected(ItemReadError::Locked);
    }

private:
    std::string m_identifier, m_type, m_title, m_folder;
};

// An empty `parent` makes a folder of the top level.
std::shared_ptr<ListedItem> folder(std::string id, std::string title, std::string parent = "") {
    return std::make_shared<Listed>(std::move(id), "system.folder.Regular", std::move(title),
                                    std::move(parent));
}

TEST(FolderTree, PathsRunFromTheOutermostFolderAndLoopsAndStrangersEndThem) {
    // D lies in H and H in P. A and B name each other, S names itself, and O names a folder that
    // isn't in the list.
    const std::vector<std::shared_ptr<ListedItem>> items{
        folder("P", "Personal"),
        folder("H", "Health", "P"),
        folder("D", "Dentist", "H"),
        std::make_shared<Listed>("L", "webforms.WebForm", "Not a folder", "H"),
        folder("A", "Loop A", "B"),
        folder("B", "Loop B", "A"),
        folder("O", "Orphan", "GONE"),
        folder("S", "Self", "S"),
    };
    const FolderTree tree(items);
    EXPECT_EQ(tree.pathOf("D"), (std::vector<std::string>{"Personal", "Health", "Dentist"}));
    EXPECT_EQ(tree.joinedPathOf("H", " / "), "Personal / Health");
    EXPECT_EQ(tree.joinedPathOf("P", "/"), "Personal");
    EXPECT_TRUE(tree.pathOf("").empty());
    EXPECT_TRUE(tree.pathOf("L").empty()) << "a login is no folder";
    EXPECT_TRUE(tree.pathOf("GONE").empty());
    EXPECT_EQ(tree.pathOf("O"), std::vector<std::string>{"Orphan"});
    // From A the walk goes up to B, whose parent A was already visited, so it ends there; printed
    // from the outside in, that is B and then A.
    EXPECT_EQ(tree.pathOf("A"), (std::vector<std::string>{"Loop B", "Loop A"}));
    EXPECT_EQ(tree.pathOf("S"), std::vector<std::string>{"Self"});
    EXPECT_TRUE(tree.isFolder("H"));
    EXPECT_FALSE(tree.isFolder("L"));
}

TEST(FolderTree, ChildrenInTheVaultsOrderWithStrayParentsAtTheTop) {
    // H comes before its parent P, so the tree can't rely on parents being listed first.
    const std::vector<std::shared_ptr<ListedItem>> items{
        folder("W", "Work"), folder("H", "Health", "P"), folder("P", "Personal"),
        folder("S", "Social", "P"), folder("O", "Orphan", "GONE")};
    const FolderTree tree(items);
    // The empty identifier asks for the top level. O is there because its parent is unknown, and
    // the order is the list's, not the alphabet's.
    EXPECT_EQ(tree.childrenOf(""), (std::vector<std::string>{"W", "P", "O"}));
    EXPECT_EQ(tree.childrenOf("P"), (std::vector<std::string>{"H", "S"}));
    EXPECT_TRUE(tree.childrenOf("W").empty());
}

} // namespace
