#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace makevault {

// Where the writer's random bytes come from. Seeded, every request is answered from its label
// alone (SHA-256 of seed, label and a block counter), so a fixture's keys and salts stay the same
// when an unrelated item of its description is added or changed. Unseeded, from RAND_bytes.
class RandomSource {
public:
    static RandomSource seeded(std::uint64_t seed);
    static RandomSource system();

    // `count` bytes for the purpose named by `label` (for instance "key/0/salt").
    std::vector<std::uint8_t> bytes(std::string_view label, std::size_t count) const;

    // A number in [0, bound) for `label`; bound must be positive.
    std::uint64_t below(std::string_view label, std::uint64_t bound) const;

private:
    explicit RandomSource(std::optional<std::uint64_t> seed) : seed_(seed) {}

    std::optional<std::uint64_t> seed_;
};

} // namespace makevault
