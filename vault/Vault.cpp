/*
 * Unlocks a vault folder and loads its item index, two steps that do not depend on each other.
 * Each reads a file below the main directory, parses it and stores the result through a setter
 * only at the end, so an early return leaves the vault unchanged. Path, key and items are reached
 * through the virtual accessors, so a subclass's overrides take effect here too.
 */
#include "vault/Vault.h"

#include "vault/EncryptionKeys.h"
#include "vault/FileReader.h"
#include "vault/JsonParser.h"

Vault::Vault(Token, std::string path, Host host) : m_path(std::move(path)), m_host(host) {}

Vault::~Vault() = default;

std::shared_ptr<Vault> Vault::initWithPath(std::string path, Host host) {
    return std::make_shared<Vault>(Token{}, std::move(path), host);
}

std::shared_ptr<Vault> Vault::initWithPath(std::string path, int rawHost) {
    // Matching against the enumerators keeps a stray number from becoming a Host that names
    // nothing: 2 gives Dropbox, 4 gives null.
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
    return encryptionKey().has_value();
}

// With path "/v" this is "/v/data/default", and the key file is
// "/v/data/default/encryptionKeys.js".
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
    const auto text = FileReader::readAll(encryptionKeyPath());
    if (!text) {
        return std::unexpected(VaultError::AuthenticationError::FailLoadEncryptionKeyFile);
    }
    const auto parsed = JsonParser::parse(*text);
    if (!parsed) {
        return std::unexpected(VaultError::AuthenticationError::InvalidEncryptionKeyFile);
    }
    const auto keys = EncryptionKeys::initWithDictionary(*parsed);
    if (!keys) {
        return std::unexpected(VaultError::AuthenticationError::InvalidEncryptionKeyFile);
    }
    const auto entry = (*keys)->SL5EncryptionKey();
    if (!entry) {
        return std::unexpected(VaultError::AuthenticationError::InvalidEncryptionKeyFile);
    }
    auto vaultKey = entry->getDecryptedEncryptionKey(password);
    if (!vaultKey) {
        return std::unexpected(vaultKey.error());
    }
    setEncryptionKey(std::move(*vaultKey));
    return {};
}

std::expected<void, Vault::VaultError::LoadContentError> Vault::loadContents() {
    const auto text = FileReader::readAll(contentHubPath());
    if (!text) {
        return std::unexpected(VaultError::LoadContentError::FailLoadFile);
    }
    // Row by row: each row becomes an item (or is skipped) as soon as it is parsed, so the index
    // never exists as a whole JSON tree beside its items. Built as one tree, it took more memory
    // and time than the items themselves, and freeing it again more time still.
    std::vector<std::shared_ptr<VaultItem>> loaded = items();
    // Items get a weak reference because the vault owns them; a strong one would form a cycle that
    // is never freed.
    const std::weak_ptr<Vault> self = weak_from_this();
    const bool parsed = JsonParser::parseArrayElements(*text, [&](nlohmann::json&& row) {
        auto item = VaultItem::initWithVault(self, std::move(row));
        if (item) {
            loaded.push_back(std::move(*item));
        }
    });
    // Rows accepted before the parser failed sit only in the local list and are dropped with it.
    if (!parsed) {
        return std::unexpected(VaultError::LoadContentError::InvalidFile);
    }
    // The list began as a copy of the present items, so a second load adds its rows after them.
    setItems(std::move(loaded));
    return {};
}
