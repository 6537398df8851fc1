#pragma once

#include "opvault/KeyPair.h"
#include "opvault/Listing.h"
#include "opvault/Profile.h"
#include "vault/SecretBytes.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct KeyDerivationControl;

namespace opvault {

class BlobOpener;

// Reads an OPVault folder (NAME.opvault/default/...): never writes it, follows no link below it,
// reads every file with a size cap, and checks every MAC before the data it covers is used.
//
// Opening reads the profile; unlocking derives the keys (the long part, watched and stoppable);
// listing decrypts every item's overview and every folder's; an item's details and attachments
// are decrypted one at a time on request. A damaged item, folder or attachment is reported on its
// own and does not stop the others.
class OpVaultReader {
public:
    enum class OpenError {
        NotOpVault,        // not a folder with default/profile.js
        ProfileUnreadable, // profile.js cannot be read (a folder, too large, ...)
        ProfileIsLink,     // profile.js, or its folder, is a symbolic link, which is not followed
        ProfileDamaged,    // profile.js cannot be parsed or lacks what unlocking needs
    };
    enum class UnlockError {
        WrongPassword,  // the masterKey blob's MAC fails under the derived keys
        Cancelled,      // the control stopped the derivation
        ProfileDamaged, // anything else: the overviewKey blob failing is damage, not the password
    };
    enum class ItemError {
        Locked,
        KeyDamaged,           // the item key's MAC fails
        DetailsDamaged,       // the details' MAC fails, or they are not a JSON object
        AttachmentUnreadable, // its file cannot be read
        AttachmentDamaged,    // its file cannot be taken apart, names another item, or a MAC fails
    };

    // The profile folder, the only one in use.
    static constexpr std::string_view kProfileFolder = "default";
    static constexpr std::size_t kProfileMaxSize = std::size_t{1} << 20;

    // Whether `folder` looks like an OPVault: a folder whose name ends in ".opvault" holding
    // default/profile.js (of any kind: a link there is refused when the profile is read). Reads
    // nothing.
    static bool recognises(const std::filesystem::path& folder);

    static std::expected<OpVaultReader, OpenError> open(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return m_folder; }
    const Profile& profile() const { return m_profile; }
    // The profile's password hint, for showing on request.
    const std::optional<std::string>& passwordHint() const { return m_profile.passwordHint; }

    // Derives the keys from the password (UTF-8) and opens the two key blobs. Runs for as long as
    // the profile's iteration count makes it; `control` (may be null) hears the progress and may
    // stop it. Keeps the master and overview keys until lock().
    std::expected<void, UnlockError> unlock(std::string_view password,
                                            KeyDerivationControl* control);
    // The same in two steps, for a derivation on another thread: the keys unlocking gives (the
    // master encryption and MAC keys, then the overview ones, 32 bytes each), derived from a
    // profile alone, and their hand-over to the reader. acceptKeys refuses keys of another size.
    static constexpr std::size_t kUnlockedKeysSize = 4 * KeyPair::kHalfSize;
    static std::expected<SecretBytes, UnlockError>
    deriveKeys(const Profile& profile, std::string_view password, KeyDerivationControl* control);
    bool acceptKeys(std::span<const std::uint8_t> keys);

    bool unlocked() const { return m_keys.has_value(); }
    // Wipes the keys.
    void lock();

    // Every item but tombstones, with its overview decrypted, and every regular folder. Empty
    // when locked.
    std::optional<Listing> list() const;

    // The item's details JSON (the shapes of an agile-keychain item's decrypted payload).
    std::expected<nlohmann::json, ItemError> details(const Item& item) const;

    // The item's attachments, their names decrypted.
    std::expected<AttachmentListing, ItemError> attachments(const Item& item) const;
    // One attachment's contents, decrypted under the item's key.
    std::expected<SecretBytes, ItemError> attachmentContents(const Item& item,
                                                             const Attachment& attachment) const;

private:
    struct Keys {
        KeyPair master;
        KeyPair overview;
    };

    OpVaultReader(std::filesystem::path folder, Profile profile);

    std::filesystem::path profileFile(std::string_view name) const;
    // What one band file lists.
    struct Band {
        std::vector<Item> items;
        std::vector<Damage> damaged;
    };
    void listBand(char digit, BlobOpener& overview, const std::set<std::string>& folders,
                  Band& band) const;

    std::filesystem::path m_folder;
    Profile m_profile;
    std::optional<Keys> m_keys;
};

} // namespace opvault
