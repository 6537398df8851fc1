// The OPVault profile: Profile::parse over raw bytes of profile.js, then the whole of opening and
// unlocking a vault folder holding it. Parsing and opening agree; a parsed profile has a count of
// at least one and key blobs of a sound structure; a count above fuzzsupport::kMaxIterations is
// parsed but not unlocked.

#include "fuzz/FuzzSupport.h"
#include "opvault/OpVaultReader.h"
#include "opvault/Opdata01.h"
#include "opvault/Profile.h"

#include <cstdlib>
#include <filesystem>

namespace {

const std::filesystem::path& vaultFolder() {
    static const std::filesystem::path folder = [] {
        const auto made = fuzzsupport::scratchDirectory() / "Fuzz.opvault";
        std::filesystem::create_directories(made / "default");
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::asText(data, size);
    const auto profile = opvault::Profile::parse(text);
    if (profile && (profile->iterations < 1 || !opvault::Opdata01::split(profile->masterKey) ||
                    !opvault::Opdata01::split(profile->overviewKey))) {
        std::abort();
    }

    fuzzsupport::writeFile(vaultFolder() / "default" / "profile.js", text);
    auto reader = opvault::OpVaultReader::open(vaultFolder());
    if (reader.has_value() != profile.has_value()) {
        std::abort();
    }
    if (!reader || reader->profile().iterations > fuzzsupport::kMaxIterations) {
        return 0;
    }
    const auto unlocked = reader->unlock(fuzzsupport::kPassword, nullptr);
    if (unlocked.has_value() != reader->unlocked() ||
        (!unlocked && unlocked.error() == opvault::OpVaultReader::UnlockError::Cancelled)) {
        std::abort();
    }
    return 0;
}
