#pragma once

#include <cstdint>
#include <vector>

// Every cryptographic input and output, every decoded Base64 value and the vault key.
// Passed to functions as std::span<const std::uint8_t>.
using Bytes = std::vector<std::uint8_t>;
