#pragma once

#include "vault/StringArena.h"
#include "vault/VaultItem.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

class Vault;

// Everything the items of one loaded item index are made of: the index text, the strings that
// had to be unescaped, and the items themselves, side by side in large blocks. The items' strings
// are views into the first two. The vault hands each item out as a shared_ptr that shares
// ownership of the storage, so the storage lasts as long as any of its items.
class ItemIndexStorage {
public:
    // Takes the index text as read, and makes sure its storage goes on for `padding` bytes
    // after it (copying it only if it does not).
    ItemIndexStorage(std::string text, std::size_t padding);
    ItemIndexStorage(const ItemIndexStorage&) = delete;
    ItemIndexStorage& operator=(const ItemIndexStorage&) = delete;

    const std::string& text() const { return m_text; }
    StringArena& unescaped() { return m_unescaped; }

    // A new item of `vault` viewing `fields`, which must be strings of this storage.
    VaultItem& add(std::weak_ptr<Vault> vault, const VaultItem::RowFields& fields);

private:
    std::string m_text;
    StringArena m_unescaped;
    // A deque: an item once added stays where it is.
    std::deque<VaultItem> m_items;
};
