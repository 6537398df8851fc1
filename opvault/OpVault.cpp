/*
 * Puts an OpVaultReader behind the general vault interface. Unlocking takes two calls:
 * prepareUnlock reads the profile and hands out a step made from it, then acceptKey gives the
 * resulting key to the reader kept from that call. loadItems needs the unlocked reader and turns
 * its listing into items that refer back to this vault. The reader, the items and the damage list
 * are the shared state; lock clears the last two and locks the first.
 */
#include "opvault/OpVault.h"

#include "opvault/OpVaultListedItem.h"
#include "opvault/OpVaultUnlock.h"

#include <algorithm>
#include <utility>

namespace opvault {

OpVault::OpVault(Token, std::string path, Host host) : m_path(std::move(path)), m_host(host) {}

// Token is private, so other code must come through here. That keeps the vault under a shared_ptr,
// without which weak_from_this in loadItems would give the items an empty pointer.
std::shared_ptr<OpVault> OpVault::make(std::string path, Host host) {
    return std::make_shared<OpVault>(Token{}, std::move(path), host);
}

std::string OpVault::keyFileName() const {
    return kKeyFileName;
}

std::string OpVault::indexFileName() const {
    return "band_*.js";
}

std::string OpVault::indexFilePath() const {
    return "default/band_*.js";
}

std::optional<std::string> OpVault::passwordHint() const {
    // Opens the profile anew on each call and leaves m_reader alone, so it works in any state.
    const auto reader = OpVaultReader::open(m_path);
    if (!reader || !reader->passwordHint() || reader->passwordHint()->empty()) {
        return std::nullopt;
    }
    return reader->passwordHint();
}

bool OpVault::unlocked() const {
    return m_reader && m_reader->unlocked();
}

std::expected<std::shared_ptr<const UnlockStep>, UnlockError> OpVault::prepareUnlock() const {
    auto reader = OpVaultReader::open(m_path);
    if (!reader) {
        switch (reader.error()) {
        case OpVaultReader::OpenError::ProfileDamaged:
            return std::unexpected(UnlockError::KeyFileDamaged);
        case OpVaultReader::OpenError::ProfileIsLink:
            return std::unexpected(UnlockError::KeyFileIsLink);
        case OpVaultReader::OpenError::NotOpVault:
        case OpVaultReader::OpenError::ProfileUnreadable:
            break;
        }
        return std::unexpected(UnlockError::KeyFileUnreadable);
    }
    // Made before the reader is moved from below, since it takes its profile from it.
    auto step = std::make_shared<const OpVaultUnlock>(reader->profile());
    // An unlocked vault keeps its keys until it is locked; the profile read here waits for them.
    if (!unlocked()) {
        m_reader = std::move(*reader);
    }
    return step;
}

void OpVault::acceptKey(SecretBytes key) {
    // A locked reader from prepareUnlock is used as it is, so the key meets the profile it was
    // derived for. With none, or one already unlocked, the profile is read again; if that fails,
    // the vault stays as it was.
    if (!m_reader || m_reader->unlocked()) {
        auto reader = OpVaultReader::open(m_path);
        if (!reader) {
            return;
        }
        m_reader = std::move(*reader);
    }
    m_reader->acceptKeys(key);
}

std::expected<void, ItemListError> OpVault::loadItems() {
    const OpVaultReader* reader = unlockedReader();
    auto listing = reader ? reader->list() : std::nullopt;
    if (!listing) {
        return std::unexpected(ItemListError::IndexUnreadable);
    }
    // No item at all, and a band file (or, in an empty vault, folders.js) that failed: the vault
    // cannot be shown, rather than shown as holding its folders alone.
    if (listing->items.empty()) {
        // Once folders were listed, only failures of band files count. Three folders and a damaged
        // band_3.js give IndexDamaged; the same folders with other damage alone load normally.
        const bool foldersOnly = !listing->folders.empty();
        const auto failed = [&](DamageKind kind) {
            return std::ranges::any_of(listing->damaged, [&](const Damage& damage) {
                return damage.kind == kind && (!foldersOnly || damage.where.starts_with("band_"));
            });
        };
        if (failed(DamageKind::FileIsLink)) {
            return std::unexpected(ItemListError::IndexIsLink);
        }
        if (failed(DamageKind::FileUnreadable)) {
            return std::unexpected(ItemListError::IndexUnreadable);
        }
        if (failed(DamageKind::FileDamaged)) {
            return std::unexpected(ItemListError::IndexDamaged);
        }
    }
    // The vault owns its items, so a strong pointer back would keep both alive for good.
    const std::weak_ptr<OpVault> self = weak_from_this();
    std::vector<std::shared_ptr<ListedItem>> items;
    items.reserve(listing->folders.size() + listing->items.size());
    for (const Folder& folder : listing->folders) {
        items.push_back(std::make_shared<OpVaultListedItem>(self, folder));
    }
    for (Item& item : listing->items) {
        items.push_back(std::make_shared<OpVaultListedItem>(self, std::move(item)));
    }
    // Replaced only now, so a failed load leaves the previous items and damage list in place.
    m_items = std::move(items);
    m_damaged = std::move(listing->damaged);
    return {};
}

const std::vector<std::shared_ptr<ListedItem>>& OpVault::listedItems() const {
    return m_items;
}

void OpVault::lock() {
    if (m_reader) {
        m_reader->lock();
    }
    m_items.clear();
    m_damaged.clear();
}

const OpVaultReader* OpVault::unlockedReader() const {
    // Points into m_reader, so it must not be kept across prepareUnlock or acceptKey, which can
    // put another reader there.
    return unlocked() ? &*m_reader : nullptr;
}

} // namespace opvault
