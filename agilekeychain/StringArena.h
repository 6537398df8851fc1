#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// Strings written one after another into large blocks that never move, so a view of one lasts
// as long as the arena: no allocation per string, and no string's bytes far from the others.
class StringArena {
public:
    StringArena() = default;
    StringArena(const StringArena&) = delete;
    StringArena& operator=(const StringArena&) = delete;

    // Writable room for a string of at most `length` bytes followed by `slack` bytes a writer
    // may scribble on (a block-wise unescaper writes past the string's end). Valid until the
    // next call; `commit` keeps what was written.
    char* room(std::size_t length, std::size_t slack);
    // Keeps the first `length` bytes of the room last given and views them.
    std::string_view commit(std::size_t length);

private:
    static constexpr std::size_t kBlockSize = std::size_t{64} << 10;

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
};
