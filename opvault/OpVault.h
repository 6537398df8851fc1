#pragma once

#include "opvault/Listing.h"
#include "opvault/OpVaultReader.h"
#include "vault/VaultReader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace opvault {

class OpVaultListedItem;

// An OPVault as the programs use a vault of any format (VaultReader): OpVaultReader behind the
// seam. Regular folders are listed as items of type "system.folder.Regular", as the agile keychain
// lists them. What the seam has no words for (the parts left out of the listing as damaged, an
// attachment's times) is reached through this class and OpVaultListedItem.
class OpVault : public VaultReader, public std::enable_shared_from_this<OpVault> {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr const char* kKeyFileName = "default/profile.js";

    OpVault(Token, std::string path, Host host);
    // A locked vault at `path`. Reads nothing.
    static std::shared_ptr<OpVault> make(std::string path, Host host);

    const std::string& path() const override { return m_path; }
    Host host() const override { return m_host; }
    std::string keyFileName() const override;
    std::string indexFileName() const override;
    std::string indexFilePath() const override;
    // The profile's passwordHint; none when it is empty or the profile cannot be read.
    std::optional<std::string> passwordHint() const override;

    bool unlocked() const override;
    std::expected<std::shared_ptr<const UnlockStep>, UnlockError> prepareUnlock() const override;
    void acceptKey(SecretBytes key) override;

    // Lists the band files and folders.js. Fails only when no item could be listed and a band
    // file (or, with no folder either, folders.js) is a link (IndexIsLink), could not be read
    // (IndexUnreadable) or parsed (IndexDamaged); each other damaged part is left out and named
    // by damaged().
    std::expected<void, ItemListError> loadItems() override;
    const std::vector<std::shared_ptr<ListedItem>>& listedItems() const override;
    // What the last listing left out, and why.
    const std::vector<Damage>& damaged() const { return m_damaged; }

    void lock() override;

    // For the items: their details and attachments, under the keys of this vault while unlocked.
    const OpVaultReader* unlockedReader() const;

private:
    std::string m_path;
    Host m_host;
    // The profile read by the last prepareUnlock, and the keys once accepted.
    mutable std::optional<OpVaultReader> m_reader;
    std::vector<std::shared_ptr<ListedItem>> m_items;
    std::vector<Damage> m_damaged;
};

} // namespace opvault
