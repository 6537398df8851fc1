#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

namespace opvault {

// HMAC-SHA256 (RFC 2104) under one key, for many messages: the padded key is hashed into the
// inner and outer states once, so that each message costs its own blocks and one more. Listing a
// vault checks two MACs per item under the same overview key. The keyed states are wiped when the
// object goes.
class HmacSha256 {
public:
    static constexpr std::size_t kSize = 32;
    using Mac = std::array<std::uint8_t, kSize>;

    explicit HmacSha256(std::span<const std::uint8_t> key);
    ~HmacSha256();
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;

    // The MAC of the parts taken one after the other as one message.
    Mac mac(std::initializer_list<std::span<const std::uint8_t>> parts) const;

    // Whether `expected` is the MAC of the parts, compared in constant time (CRYPTO_memcmp): how
    // long the comparison takes tells nothing of where the bytes differ.
    bool verify(std::initializer_list<std::span<const std::uint8_t>> parts,
                std::span<const std::uint8_t> expected) const;

private:
    struct States;
    struct StatesDeleter {
        void operator()(States* states) const noexcept;
    };
    std::unique_ptr<States, StatesDeleter> m_states;
};

} // namespace opvault
