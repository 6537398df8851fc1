#include "vault/ItemIndexStorage.h"

#include <utility>

ItemIndexStorage::ItemIndexStorage(std::string text, std::size_t padding)
    : m_text(std::move(text)) {
    // Growing may move the text, so it happens here, before any view into it exists.
    if (m_text.capacity() - m_text.size() < padding) {
        m_text.reserve(m_text.size() + padding);
    }
}

VaultItem& ItemIndexStorage::add(std::weak_ptr<Vault> vault, const VaultItem::RowFields& fields) {
    return m_items.emplace_back(VaultItem::Token{}, std::move(vault), fields);
}
