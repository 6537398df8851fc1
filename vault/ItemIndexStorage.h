#pragma once

#include "vault/VaultItem.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>

class Vault;

// Everything the items of one loaded item index are made of: the index text, its strings
// unescaped in place (ItemIndexParser::parseInPlace), and the items themselves, side by side in
// large blocks. The items' strings are views into the text. The vault hands each item out as a
// shared_ptr that shares ownership of the storage, so the storage lasts as long as any of its
// items.
class ItemIndexStorage {
public:
    // Takes the index text as read, and makes sure its storage goes on for `padding` bytes
    // after it (copying it only if it does not).
    ItemIndexStorage(std::string text, std::size_t padding);
    ItemIndexStorage(const ItemIndexStorage&) = delete;
    ItemIndexStorage& operator=(const ItemIndexStorage&) = delete;

    // The text, its padding after it; the parser may write to it.
    std::span<char> text() { return {m_text.data(), m_text.size()}; }

    // A new item of `vault` viewing `fields`, which must be strings of this storage.
    VaultItem& add(std::weak_ptr<Vault> vault, const VaultItem::RowFields& fields);

private:
    std::string m_text;
    // A deque: an item once added stays where it is.
    std::deque<VaultItem> m_items;
};
