/*
 * Owns the index text and the items built from its rows, placing items in fixed-size blocks so
 * that adding more never moves earlier ones.
 */
#include "agilekeychain/ItemIndexStorage.h"

#include "vault/Prefault.h"

#include <memory>
#include <utility>

ItemIndexStorage::ItemIndexStorage(std::weak_ptr<Vault> vault, std::string text,
                                   std::size_t padding)
    : m_text(std::move(text)) {
    if (m_text.capacity() - m_text.size() < padding) {
        m_text.reserve(m_text.size() + padding);
    }
    // Taken only after the reserve above, which may move the text and would leave an earlier
    // pointer dangling.
    m_source = {.vault = std::move(vault), .text = m_text.data()};
}

ItemIndexStorage::~ItemIndexStorage() {
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        // Blocks before the last are full; the last holds only the items counted so far.
        const std::size_t made = block + 1 == m_blocks.size() ? m_lastBlockItems : kBlockItems;
        auto* items = reinterpret_cast<VaultItem*>(m_blocks[block]->bytes);
        std::destroy(items, items + made);
    }
}

VaultItem& ItemIndexStorage::add(const VaultItem::RowFields& fields) {
    if (m_lastBlockItems == kBlockItems) {
        // Left unmade: only the items made in it are constructed.
        m_blocks.push_back(std::make_unique_for_overwrite<Block>());
        // Its pages get their memory at once rather than as each item is written.
        prefault(m_blocks.back()->bytes, sizeof(Block::bytes));
        m_lastBlockItems = 0;
    }
    auto* room = reinterpret_cast<VaultItem*>(m_blocks.back()->bytes) + m_lastBlockItems;
    VaultItem* item = std::construct_at(room, VaultItem::Token{}, m_source, fields);
    // Counted only once constructed, so an item whose constructor throws is never destroyed.
    ++m_lastBlockItems;
    return *item;
}
