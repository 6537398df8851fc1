#pragma once

#include "agilekeychain/VaultItem.h"

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

class Vault;

// Everything the items of one loaded item index are made of: the index text, its strings
// unescaped in place (ItemIndexParser::parseInPlace), the vault they belong to, and the items
// themselves, side by side in large blocks. The items' strings are places in the text. The vault
// hands each item out as a shared_ptr that shares ownership of the storage, so the storage lasts as
// long as any of its items.
class ItemIndexStorage {
public:
    // Takes the index text of `vault` as read, and makes sure its storage goes on for `padding`
    // bytes after it (copying it only if it does not).
    ItemIndexStorage(std::weak_ptr<Vault> vault, std::string text, std::size_t padding);
    ItemIndexStorage(const ItemIndexStorage&) = delete;
    ItemIndexStorage& operator=(const ItemIndexStorage&) = delete;
    ~ItemIndexStorage();

    // The text, its padding after it; the parser may write to it.
    std::span<char> text() { return {m_text.data(), m_text.size()}; }

    // A new item of the vault viewing `fields`, which must be strings of the text. It stays
    // where it is as long as the storage.
    VaultItem& add(const VaultItem::RowFields& fields);

private:
    // Room for this many items at a time: a large index costs a few allocations, not one per
    // handful of items.
    static constexpr std::size_t kBlockItems = 1024;
    struct Block {
        alignas(VaultItem) std::byte bytes[kBlockItems * sizeof(VaultItem)];
    };

    std::string m_text;
    VaultItem::SharedSource m_source;
    std::vector<std::unique_ptr<Block>> m_blocks;
    // Items made in the last block.
    std::size_t m_lastBlockItems = kBlockItems;
};
