/*
 * Pairs each vault format with the make-vault writer that produces it, so that one parametrised
 * suite can run against both. A fixture's write puts a folder with a fixed name under the given
 * parent, runs the writer on the description and returns the path for the reader to open. The
 * reference from format() points into the fixture and lasts only as long as it does.
 */
#include "agilekeychain/AgileKeychainFormat.h"
#include "opvault/OpVaultFormat.h"
#include "tests/formats/ReaderFixture.h"
#include "tools/make-vault/OpVaultWriter.h"
#include "tools/make-vault/VaultWriter.h"

namespace formatstest {
namespace {

class AgileKeychainFixture : public ReaderFixture {
public:
    std::string name() const override { return "AgileKeychain"; }
    const VaultFormat& format() const override { return m_format; }
    std::filesystem::path write(const std::filesystem::path& parent,
                                const nlohmann::json& description) const override {
        const auto folder = parent / "Sample.agilekeychain";
        makevault::writeVault(folder, description);
        return folder;
    }

private:
    AgileKeychainFormat m_format;
};

class OpVaultFixture : public ReaderFixture {
public:
    std::string name() const override { return "OpVault"; }
    const VaultFormat& format() const override { return m_format; }
    std::filesystem::path write(const std::filesystem::path& parent,
                                const nlohmann::json& description) const override {
        const auto folder = parent / "Sample.opvault";
        makevault::writeOpVault(folder, description);
        return folder;
    }

private:
    opvault::OpVaultFormat m_format;
};

} // namespace

// The suite takes its parameters from this list, so a new fixture has to be added here to be run.
std::vector<std::shared_ptr<const ReaderFixture>> allReaderFixtures() {
    return {std::make_shared<AgileKeychainFixture>(), std::make_shared<OpVaultFixture>()};
}

} // namespace formatstest
