// An OPVault band file: raw bytes of band_0.js in a vault that make-vault writes and that is
// unlocked once at start-up, listed and every listed item's details and attachments decrypted.
// The seeds come from vaults of the same description (seeded, so the keys are the same), so
// mutations that spare the blobs and the item's hmac reach the overviews and the details.
//
// Checked: no tombstone is listed; an item's type is its category's; an item's folder is a listed
// folder; each band file is either read (its items listed or damaged one by one) or reported.

#include "fuzz/FuzzSupport.h"
#include "opvault/Category.h"
#include "opvault/OpVaultReader.h"
#include "tools/make-vault/OpVaultWriter.h"
#include "vault/Parallel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The password, count and seed of the band vault in fuzz/make-seeds.sh: its seeds decrypt here.
const nlohmann::json& vaultDescription() {
    static const nlohmann::json description = {
        {"password", fuzzsupport::kPassword},
        {"iterations", 1},
        {"seed", 26},
        {"items",
         {{{"type", "system.folder.Regular"},
           {"identifier", "F0000000000000000000000000000001"},
           {"title", "Folder"}}}}};
    return description;
}

std::optional<opvault::OpVaultReader>& reader() {
    static std::optional<opvault::OpVaultReader> unlocked;
    return unlocked;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The band files of one small vault are listed on this thread: starting the listing's
    // threads cost ten times the listing itself, and the listing is the same either way.
    Parallel::limitParts(1);
    const auto folder = fuzzsupport::scratchDirectory() / "Band.opvault";
    makevault::writeOpVault(folder, vaultDescription());
    auto opened = opvault::OpVaultReader::open(folder);
    if (!opened || !opened->unlock(fuzzsupport::kPassword, nullptr)) {
        std::fprintf(stderr, "fuzz: the make-vault OPVault does not unlock\n");
        std::abort();
    }
    reader() = std::move(*opened);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeFile(reader()->folder() / "default" / "band_0.js",
                           fuzzsupport::asText(data, size));
    const auto listing = reader()->list();
    if (!listing) {
        std::abort();
    }
    for (const opvault::Item& item : listing->items) {
        const bool folderListed =
            item.folder.empty() ||
            std::ranges::any_of(listing->folders, [&](const opvault::Folder& folder) {
                return folder.uuid == item.folder;
            });
        if (item.category == opvault::Category::kTombstone ||
            item.type != opvault::Category::typeIdentifier(item.category) || !folderListed) {
            std::abort();
        }
        if (const auto details = reader()->details(item); details && !details->is_object()) {
            std::abort();
        }
        (void)reader()->attachments(item);
    }
    return 0;
}
