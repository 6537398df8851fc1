// opdata01 blobs under a fixed key pair. The first byte chooses: as they are (the MAC almost never
// verifies, so the structure checks are what runs), or with the MAC of the rest put in place of its
// last 32 bytes, so that decryption runs too. A blob opens exactly when its structure is sound and
// its MAC verifies, and then to a plaintext of the length it states.

#include "fuzz/FuzzSupport.h"
#include "opvault/HmacSha256.h"
#include "opvault/Opdata01.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const opvault::KeyPair& keys() {
    static const opvault::KeyPair pair{SecretBytes(32, 0x11), SecretBytes(32, 0x22)};
    return pair;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<std::uint8_t> blob(data + 1, data + size);
    const bool withMac = (data[0] & 1) != 0;
    if (withMac && blob.size() >= opvault::Opdata01::kMacSize) {
        const auto body = std::span(blob).first(blob.size() - opvault::Opdata01::kMacSize);
        const auto mac = opvault::HmacSha256(keys().authentication).mac({body});
        std::ranges::copy(mac, blob.end() - opvault::Opdata01::kMacSize);
    }
    const auto parts = opvault::Opdata01::split(blob);
    const auto opened = opvault::Opdata01::open(blob, keys());
    if (opened) {
        if (!parts || opened->size() != parts->length) {
            std::abort();
        }
    } else if (parts && withMac) {
        std::abort(); // sound, and its MAC verifies
    } else if (!parts && opened.error() != parts.error()) {
        std::abort();
    }
    return 0;
}
