/*
 * Turns a vault folder into a key and a list of items, and translates the format's own errors into
 * those of VaultReader. Both ways of unlocking begin with unlockEntry, which reads the key file
 * and picks an entry: authenticate unwraps it on the spot, while prepareUnlock wraps it in a step
 * whose result comes back through acceptKey. loadItems runs loadContents, which builds the new
 * list aside and puts it in place only when the whole index has parsed. Key and list do not depend
 * on each other, but lock drops both.
 */
#include "agilekeychain/Vault.h"

#include "agilekeychain/EncryptionKeyUnlock.h"
#include "agilekeychain/EncryptionKeys.h"
#include "agilekeychain/ItemIndexParser.h"
#include "agilekeychain/ItemIndexStorage.h"
#include "vault/FileReader.h"
#include "vault/JsonParser.h"

#include <stdexcept>

Vault::Vault(Token, std::string path, Host host) : m_path(std::move(path)), m_host(host) {}

Vault::~Vault() = default;

std::shared_ptr<Vault> Vault::initWithPath(std::string path, Host host) {
    return std::make_shared<Vault>(Token{}, std::move(path), host);
}

std::shared_ptr<Vault> Vault::initWithPath(std::string path, int rawHost) {
    switch (rawHost) {
    case static_cast<int>(Host::iCloud):
        return initWithPath(std::move(path), Host::iCloud);
    case static_cast<int>(Host::Dropbox):
        return initWithPath(std::move(path), Host::Dropbox);
    case static_cast<int>(Host::LocalFolder):
        return initWithPath(std::move(path), Host::LocalFolder);
    default:
        return nullptr;
    }
}

bool Vault::unlocked() const {
    // Asks the virtual getter, not m_encryptionKey, so a subclass that overrides it also decides
    // what counts as unlocked.
    return encryptionKey().has_value();
}

std::string Vault::mainDirectoryPath() const {
    return path() + "/data/default";
}

std::string Vault::encryptionKeyPath() const {
    return mainDirectoryPath() + "/encryptionKeys.js";
}

std::string Vault::contentHubPath() const {
    return mainDirectoryPath() + "/contents.js";
}

std::expected<void, Vault::AuthenticateError> Vault::authenticate(std::string_view password) {
    // The two failures below differ in type, a file fault or a validation error, and unlockErrorOf
    // tells a bad key file from a wrong password by that type alone.
    const auto entry = unlockEntry();
    if (!entry) {
        return std::unexpected(entry.error());
    }
    auto vaultKey = (*entry)->getDecryptedEncryptionKey(password);
    if (!vaultKey) {
        return std::unexpected(vaultKey.error());
    }
    setEncryptionKey(std::move(*vaultKey));
    return {};
}

std::expected<std::shared_ptr<const EncryptionKey>, Vault::AuthenticateError>
Vault::unlockEntry() const {
    const auto text = FileReader::readBelow(path(), encryptionKeyPath());
    if (!text) {
        return std::unexpected(text.error() == FileReader::ReadError::SymbolicLink
                                   ? VaultError::AuthenticationError::EncryptionKeyFileIsLink
                                   : VaultError::AuthenticationError::FailLoadEncryptionKeyFile);
    }
    const auto parsed = JsonParser::parse(*text);
    if (!parsed) {
        return std::unexpected(VaultError::AuthenticationError::InvalidEncryptionKeyFile);
    }
    const auto keys = EncryptionKeys::initWithDictionary(*parsed);
    if (!keys) {
        return std::unexpected(VaultError::AuthenticationError::InvalidEncryptionKeyFile);
    }
    std::shared_ptr<const EncryptionKey> entry = (*keys)->SL5EncryptionKey();
    if (!entry) {
        return std::unexpected(VaultError::AuthenticationError::InvalidEncryptionKeyFile);
    }
    return entry;
}

std::expected<void, Vault::VaultError::LoadContentError> Vault::loadContents() {
    // The padding is asked for at the read already, so that ItemIndexStorage need not copy the
    // text to make room for it; string scans such as TextScan::plainLength read past the end.
    auto text = FileReader::readBelow(path(), contentHubPath(), FileReader::kDefaultMaxSize,
                                      FileReader::Resolution::Kernel, ItemIndexParser::kPadding);
    if (!text) {
        return std::unexpected(text.error() == FileReader::ReadError::SymbolicLink
                                   ? VaultError::LoadContentError::FileIsLink
                                   : VaultError::LoadContentError::FailLoadFile);
    }
    // Row by row: each row becomes an item (or is skipped) as soon as it is parsed, and no JSON
    // value is built for it. The items view their strings in the text itself, which their
    // storage keeps; strings with escapes are unescaped in place.
    const auto storage = std::make_shared<ItemIndexStorage>(weak_from_this(), std::move(*text),
                                                            ItemIndexParser::kPadding);
    // Starts from a copy of the present list, so rows are added to it: a second load with no lock
    // or setItems in between lists them again. m_items itself stays untouched until the parse
    // succeeds.
    std::vector<std::shared_ptr<ListedItem>> loaded = m_items;
    std::size_t rows = 0;
    // Counts a row before looking at it, so row 1,000,000 is still taken and row 1,000,001 ends
    // the load, however many were skipped.
    const auto addRow = [&](const ItemIndexParser::Row& row) {
        // The parser counts an exception from here as a failure of the whole index.
        if (++rows > kMaxIndexRows) {
            throw std::length_error("more rows than an item index may hold");
        }
        // Returning skips just this row, whereas a throw fails the load. The identifier is checked
        // here because VaultItem::dataPath later joins it into a file path.
        if (!row.fourStrings || !VaultItem::usableIdentifier(row.strings[0])) {
            return;
        }
        VaultItem& item = storage->add({.identifier = row.strings[0],
                                        .type = row.strings[1],
                                        .title = row.strings[2],
                                        .urlString = row.strings[3],
                                        .folderIdentifier = row.folder,
                                        .trashed = row.trashed});
        // Shares the ownership of the storage: no allocation per item.
        loaded.emplace_back(storage, static_cast<ListedItem*>(&item));
    };
    if (!ItemIndexParser::parseInPlace(storage->text(), addRow)) {
        return std::unexpected(VaultError::LoadContentError::InvalidFile);
    }
    m_items = std::move(loaded);
    return {};
}

void Vault::lock() {
    // SecretBytes overwrites its memory as it frees it.
    m_encryptionKey.reset();
    // Items handed out earlier stay valid, as each pointer keeps the storage alive, but decrypting
    // them fails until the vault is unlocked again.
    m_items.clear();
}

std::string Vault::keyFileName() const {
    // Relative to the vault folder, unlike encryptionKeyPath, which starts with it. Both spell out
    // the same file, so they must change together.
    return "data/default/encryptionKeys.js";
}

std::optional<std::string> Vault::passwordHint() const {
    auto text = FileReader::readBelow(path(), mainDirectoryPath() + "/.password.hint",
                                      kMaxPasswordHintSize);
    if (!text) {
        return std::nullopt;
    }
    // Takes off all line breaks at the end but no spaces: "blue\r\n\n" becomes "blue". A hint made
    // of line breaks alone ends up empty and counts as none.
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) {
        text->pop_back();
    }
    return text->empty() ? std::nullopt : std::optional(std::move(*text));
}

std::string Vault::indexFileName() const {
    return "contents.js";
}

std::string Vault::indexFilePath() const {
    return "data/default/contents.js";
}

namespace {

UnlockError unlockErrorOf(const Vault::AuthenticateError& error) {
    // Has to come before the switch, since std::get throws when the variant holds the other
    // alternative. Whatever its value, a validation error is shown as a wrong password.
    if (std::holds_alternative<EncryptionKeyValidationError>(error)) {
        return UnlockError::WrongPassword;
    }
    switch (std::get<Vault::VaultError::AuthenticationError>(error)) {
    case Vault::VaultError::AuthenticationError::FailLoadEncryptionKeyFile:
        return UnlockError::KeyFileUnreadable;
    case Vault::VaultError::AuthenticationError::EncryptionKeyFileIsLink:
        return UnlockError::KeyFileIsLink;
    case Vault::VaultError::AuthenticationError::InvalidEncryptionKeyFile:
        break;
    }
    return UnlockError::KeyFileDamaged;
}

} // namespace

std::expected<void, UnlockError> Vault::unlock(std::string_view password) {
    if (auto unlocked = authenticate(password); !unlocked) {
        return std::unexpected(unlockErrorOf(unlocked.error()));
    }
    return {};
}

std::expected<std::shared_ptr<const UnlockStep>, UnlockError> Vault::prepareUnlock() const {
    auto entry = unlockEntry();
    if (!entry) {
        return std::unexpected(unlockErrorOf(entry.error()));
    }
    // unlockEntry above never succeeds with null, but it is virtual and a subclass's version
    // might.
    if (!*entry) {
        return std::unexpected(UnlockError::KeyFileDamaged);
    }
    return std::make_shared<const EncryptionKeyUnlock>(std::move(*entry));
}

void Vault::acceptKey(SecretBytes key) {
    // Uses the same virtual setter as authenticate, so a subclass that overrides it sees the key
    // from both ways of unlocking.
    setEncryptionKey(std::move(key));
}

std::expected<void, ItemListError> Vault::loadItems() {
    const auto loaded = loadContents();
    if (!loaded) {
        switch (loaded.error()) {
        case VaultError::LoadContentError::FailLoadFile:
            return std::unexpected(ItemListError::IndexUnreadable);
        case VaultError::LoadContentError::InvalidFile:
            return std::unexpected(ItemListError::IndexDamaged);
        case VaultError::LoadContentError::FileIsLink:
            return std::unexpected(ItemListError::IndexIsLink);
        }
        // A case this code does not know yet stays unknown: the window says so.
        return std::unexpected(static_cast<ItemListError>(loaded.error()));
    }
    return {};
}

const std::vector<std::shared_ptr<ListedItem>>& Vault::listedItems() const {
    // The list behind the reference is replaced or emptied by loadContents, setItems and lock, so
    // iterators into it must not be kept across those calls.
    return m_items;
}

std::vector<std::shared_ptr<VaultItem>> Vault::items() const {
    std::vector<std::shared_ptr<VaultItem>> items;
    items.reserve(m_items.size());
    for (const auto& item : m_items) {
        // Needs no run-time check because m_items is filled only by loadContents and setItems, and
        // both put in VaultItem objects.
        items.push_back(std::static_pointer_cast<VaultItem>(item));
    }
    return items;
}

void Vault::setItems(std::vector<std::shared_ptr<VaultItem>> items) {
    m_items.assign(items.begin(), items.end());
}
