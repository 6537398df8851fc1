#include "agilekeychain/ItemIndexStorage.h"

#include <memory>
#include <utility>

ItemIndexStorage::ItemIndexStorage(std::string text, std::size_t padding)
    : m_text(std::move(text)) {
    if (m_text.capacity() - m_text.size() < padding) {
        m_text.reserve(m_text.size() + padding);
    }
}

ItemIndexStorage::~ItemIndexStorage() {
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        const std::size_t made = block + 1 == m_blocks.size() ? m_lastBlockItems : kBlockItems;
        auto* items = reinterpret_cast<VaultItem*>(m_blocks[block]->bytes);
        std::destroy(items, items + made);
    }
}

VaultItem& ItemIndexStorage::add(std::weak_ptr<Vault> vault, const VaultItem::RowFields& fields) {
    if (m_lastBlockItems == kBlockItems) {
        // Left unmade: only the items made in it are constructed.
        m_blocks.push_back(std::make_unique_for_overwrite<Block>());
        m_lastBlockItems = 0;
    }
    auto* room = reinterpret_cast<VaultItem*>(m_blocks.back()->bytes) + m_lastBlockItems;
    VaultItem* item = std::construct_at(room, VaultItem::Token{}, std::move(vault), fields);
    ++m_lastBlockItems;
    return *item;
}
