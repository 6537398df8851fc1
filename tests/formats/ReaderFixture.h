#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

class VaultFormat;

namespace formatstest {

// What the shared reader suite needs of one vault format: a way to write a vault of it from a
// make-vault description, and the format it expects to read it.
class ReaderFixture {
public:
    virtual ~ReaderFixture() = default;

    virtual std::string name() const = 0;
    virtual const VaultFormat& format() const = 0;
    // Writes `description` as a vault of this format in `parent` and returns the vault folder.
    virtual std::filesystem::path write(const std::filesystem::path& parent,
                                        const nlohmann::json& description) const = 0;
};

// Test names and failure messages name the format.
inline void PrintTo(const std::shared_ptr<const ReaderFixture>& fixture, std::ostream* out) {
    *out << fixture->name();
}

// Every format that implements the seam, each with its writer.
std::vector<std::shared_ptr<const ReaderFixture>> allReaderFixtures();

} // namespace formatstest
