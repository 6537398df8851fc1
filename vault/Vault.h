#pragma once

#include "vault/Bytes.h"
#include "vault/EncryptionKey.h"
#include "vault/VaultItem.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One agile-keychain vault folder: where it lies, where it was found, its vault key once
// unlocked and its item index once loaded. Nothing here writes to the folder.
//
// Vaults live in std::shared_ptr (made only by initWithPath); each item refers back to its vault
// without owning it.
class Vault : public std::enable_shared_from_this<Vault> {
protected:
    struct Token {
        explicit Token() = default;
    };

public:
    // The raw values are what the settings keep. LocalFolder is a vault in any other folder of
    // this computer (opened by its folder, not found in a sync service's folder).
    enum class Host : int {
        Dropbox = 2,
        iCloud = 1,
        LocalFolder = 3,
    };

    struct VaultError {
        VaultError() = delete;

        enum class AuthenticationError {
            FailLoadEncryptionKeyFile,
            InvalidEncryptionKeyFile,
        };
        enum class LoadContentError {
            FailLoadFile,
            InvalidFile,
        };
    };
    using AuthenticateError =
        std::variant<VaultError::AuthenticationError, EncryptionKeyValidationError>;

    Vault(Token, std::string path, Host host);
    Vault(const Vault&) = delete;
    Vault& operator=(const Vault&) = delete;
    virtual ~Vault();

    // A locked vault with no items. Reads nothing.
    static std::shared_ptr<Vault> initWithPath(std::string path, Host host);
    // The same from a stored raw host value: 1 is iCloud, 2 is Dropbox, 3 a local folder. Any
    // other value names no host and yields null (a damaged setting).
    static std::shared_ptr<Vault> initWithPath(std::string path, int rawHost);

    virtual const std::string& path() const { return m_path; }
    virtual void setPath(std::string path) { m_path = std::move(path); }
    virtual Host host() const { return m_host; }
    virtual void setHost(Host host) { m_host = host; }
    virtual const std::optional<Bytes>& encryptionKey() const { return m_encryptionKey; }
    virtual void setEncryptionKey(std::optional<Bytes> encryptionKey) {
        m_encryptionKey = std::move(encryptionKey);
    }
    virtual const std::vector<std::shared_ptr<VaultItem>>& items() const { return m_items; }
    virtual void setItems(std::vector<std::shared_ptr<VaultItem>> items) {
        m_items = std::move(items);
    }

    virtual bool unlocked() const;
    // Plain concatenations of `path`: nothing is added, removed or looked up on disk.
    virtual std::string mainDirectoryPath() const;
    virtual std::string encryptionKeyPath() const;
    virtual std::string contentHubPath() const;

    // Reads and parses the key file afresh, unwraps the selected key entry with the master
    // password (UTF-8) and keeps the vault key. A key file that cannot be read:
    // FailLoadEncryptionKeyFile; one that is not JSON, not an object, is rejected by the key file
    // parser or lists no key entry: InvalidEncryptionKeyFile; a wrong password: InvalidKey. A
    // failure leaves the key as it was.
    virtual std::expected<void, AuthenticateError> authenticate(std::string_view password);

    // Appends one item per acceptable row of the item index; other rows are skipped silently.
    // Does not need the vault unlocked and touches no item file. A failure leaves the items as
    // they were.
    virtual std::expected<void, VaultError::LoadContentError> loadContents();

private:
    std::string m_path;
    Host m_host;
    std::optional<Bytes> m_encryptionKey;
    std::vector<std::shared_ptr<VaultItem>> m_items;
};
