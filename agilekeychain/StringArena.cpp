#include "agilekeychain/StringArena.h"

#include <algorithm>

char* StringArena::room(std::size_t length, std::size_t slack) {
    const std::size_t needed = length + slack;
    if (m_left < needed) {
        // A string longer than a block gets a block of its own size.
        const std::size_t size = std::max(kBlockSize, needed);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    return m_free;
}

std::string_view StringArena::commit(std::size_t length) {
    const std::string_view kept(m_free, length);
    m_free += length;
    m_left -= length;
    return kept;
}
