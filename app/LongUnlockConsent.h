#pragma once

#include <cstdint>
#include <string>

// The answer "Don't ask again for this vault" to the question before a long unlock, kept in the
// defaults per vault folder and key derivation iteration count (under
// "longUnlockConsent/HASH", HASH the SHA-256 of the folder's path): a key that asks for another
// count is asked about again.
namespace LongUnlockConsent {

std::string key(const std::string& vaultPath);
bool isGiven(const std::string& vaultPath, std::uint64_t iterations);
void give(const std::string& vaultPath, std::uint64_t iterations);

} // namespace LongUnlockConsent
