// VaultItem::info over raw bytes of an item file, on a vault that make-vault writes and that is
// unlocked once at start-up. The seeds come from vaults of the same description (seeded, so the
// vault key is the same), so mutations that spare "encrypted" reach the decrypted payload.

#include "agilekeychain/Vault.h"
#include "fuzz/FuzzSupport.h"
#include "tools/make-vault/VaultWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <variant>

namespace {

// The password, count and seed of the item vault in fuzz/make-seeds.sh: its seeds decrypt here.
const nlohmann::json& vaultDescription() {
    static const nlohmann::json description = {
        {"password", fuzzsupport::kPassword}, {"iterations", 10}, {"seed", 6}};
    return description;
}

std::shared_ptr<Vault>& vault() {
    static std::shared_ptr<Vault> unlocked;
    return unlocked;
}

std::shared_ptr<VaultItem>& item() {
    static std::shared_ptr<VaultItem> fuzzed;
    return fuzzed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardOutput();
    const auto folder = fuzzsupport::scratchDirectory() / "1Password.agilekeychain";
    makevault::writeVault(folder, vaultDescription());
    vault() = Vault::initWithPath(folder.string(), Vault::Host::Dropbox);
    if (!vault()->authenticate(fuzzsupport::kPassword)) {
        std::fprintf(stderr, "fuzz: the make-vault vault does not unlock\n");
        std::abort();
    }
    auto made = VaultItem::initWithVault(
        vault(), nlohmann::json::array({"FUZZ", "webforms.WebForm", "Fuzzed", ""}));
    if (!made) {
        std::abort();
    }
    item() = std::move(*made);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeFile(item()->dataPath(), fuzzsupport::asText(data, size));
    const auto info = item()->info();
    if (info) {
        const auto decrypted = info->find("decrypted");
        if (!info->is_object() || decrypted == info->end() || !decrypted->is_object()) {
            std::abort();
        }
        // What the detail panes do with it: print it whole.
        (void)info->dump();
    } else if (std::holds_alternative<VaultItem::VaultItemError::DecryptError>(info.error())) {
        std::abort(); // the vault is unlocked and alive
    }
    return 0;
}
