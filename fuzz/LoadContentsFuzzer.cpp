// Vault::loadContents (simdjson's on-demand parser) over raw bytes of contents.js, written into a
// vault folder on tmpfs, against what the index means to the nlohmann reader: the text parsed
// whole, and one item per row that VaultItem accepts.

#include "agilekeychain/Vault.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeFile(fuzzsupport::scratchVaultFolder() / "data" / "default" / "contents.js",
                           fuzzsupport::asText(data, size));
    const auto vault =
        Vault::initWithPath(fuzzsupport::scratchVaultFolder().string(), Vault::Host::Dropbox);
    const auto result = vault->loadContents();
    if (!result && !vault->items().empty()) {
        std::abort(); // a failed load adds nothing
    }

    const auto tree = JsonParser::parse(fuzzsupport::asText(data, size));
    if (!tree || !tree->is_array()) {
        if (result || result.error() != Vault::VaultError::LoadContentError::InvalidFile) {
            std::abort();
        }
        return 0;
    }
    if (!result) {
        std::abort();
    }
    std::size_t index = 0;
    for (const nlohmann::json& row : *tree) {
        const auto expected = VaultItem::initWithVault(vault, row);
        if (!expected) {
            continue;
        }
        if (index >= vault->items().size()) {
            std::abort();
        }
        const VaultItem& item = *vault->items()[index++];
        if (item.identifier() != (*expected)->identifier() || item.type() != (*expected)->type() ||
            item.title() != (*expected)->title() || item.urlString() != (*expected)->urlString() ||
            item.folderIdentifier() != (*expected)->folderIdentifier() ||
            item.trashed() != (*expected)->trashed()) {
            std::abort();
        }
    }
    if (index != vault->items().size()) {
        std::abort();
    }
    const std::string mainDirectory = vault->mainDirectoryPath() + "/";
    for (const auto& item : vault->items()) {
        // Every item file lies directly in the main directory, whatever the identifier says.
        const std::string path = item->dataPath();
        const std::string_view name = std::string_view(path).substr(mainDirectory.size());
        if (!path.starts_with(mainDirectory) || name.find('/') != std::string_view::npos ||
            name == ".1password" || item->vault() != vault) {
            std::abort();
        }
    }
    return 0;
}
