#pragma once

#include <cstddef>

// Gives the whole pages within `bytes` bytes from `from` their memory in one call, where the
// kernel can (MADV_POPULATE_WRITE, Linux 5.14), instead of one fault per page as each is first
// written. Pages cut by either end are left to fault as usual. Elsewhere it does nothing.
void prefault(void* from, std::size_t bytes);
