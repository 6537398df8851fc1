#pragma once

#include "agilekeychain/EncryptionKey.h"
#include "agilekeychain/VaultItem.h"
#include "vault/Bytes.h"
#include "vault/SecretBytes.h"
#include "vault/VaultReader.h"

#include <cstddef>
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
// without owning it. As a VaultReader it is the agile-keychain format's side of the seam that
// the programs above the formats use.
class Vault : public VaultReader, public std::enable_shared_from_this<Vault> {
protected:
    struct Token {
        explicit Token() = default;
    };

public:
    struct VaultError {
        VaultError() = delete;

        enum class AuthenticationError {
            FailLoadEncryptionKeyFile,
            InvalidEncryptionKeyFile,
            EncryptionKeyFileIsLink,
        };
        enum class LoadContentError {
            FailLoadFile,
            InvalidFile,
            FileIsLink,
        };
    };
    using AuthenticateError =
        std::variant<VaultError::AuthenticationError, EncryptionKeyValidationError>;

    Vault(Token, std::string path, Host host);
    Vault(const Vault&) = delete;
    Vault& operator=(const Vault&) = delete;
    ~Vault() override;

    // A locked vault with no items. Reads nothing.
    static std::shared_ptr<Vault> initWithPath(std::string path, Host host);
    // The same from a stored raw host value: 1 is iCloud, 2 is Dropbox, 3 a local folder. Any
    // other value names no host and yields null (a damaged setting).
    static std::shared_ptr<Vault> initWithPath(std::string path, int rawHost);

    const std::string& path() const override { return m_path; }
    virtual void setPath(std::string path) { m_path = std::move(path); }
    Host host() const override { return m_host; }
    virtual void setHost(Host host) { m_host = host; }
    virtual const std::optional<SecretBytes>& encryptionKey() const { return m_encryptionKey; }
    virtual void setEncryptionKey(std::optional<SecretBytes> encryptionKey) {
        m_encryptionKey = std::move(encryptionKey);
    }
    // The items as this format's own class, a copy of the list: for code that knows the format
    // (its tests and tools). The programs take listedItems(), which copies nothing.
    virtual std::vector<std::shared_ptr<VaultItem>> items() const;
    virtual void setItems(std::vector<std::shared_ptr<VaultItem>> items);

    bool unlocked() const override;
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

    // The first half of authenticate, for an unlock whose key derivation runs on another thread:
    // reads and parses the key file afresh and returns the entry to unwrap, with the same errors.
    // The entry is a copy that shares nothing with the vault; the thread that owns the vault
    // stores the unwrapped key with setEncryptionKey.
    virtual std::expected<std::shared_ptr<const EncryptionKey>, AuthenticateError>
    unlockEntry() const;

    // Rows an item index may hold, skipped ones included. Real indexes hold thousands; a hostile
    // one of more (13 million minimal rows fit below the file size cap) is refused as invalid
    // instead of costing gigabytes.
    static constexpr std::size_t kMaxIndexRows = 1'000'000;

    // Appends one item per acceptable row of the item index; other rows are skipped silently.
    // Does not need the vault unlocked and touches no item file. A failure leaves the items as
    // they were. An index of more than kMaxIndexRows rows: InvalidFile.
    virtual std::expected<void, VaultError::LoadContentError> loadContents();

    // Locks the vault again: the vault key is overwritten and dropped, the items are dropped.
    // The path and host stay, so the same vault can be unlocked again.
    void lock() override;

    // The seam's operations, over the ones above.
    std::string keyFileName() const override;
    std::string indexFileName() const override;
    std::string indexFilePath() const override;
    // data/default/.password.hint, its trailing line breaks dropped; none when the file is
    // missing, empty, a link or larger than kMaxPasswordHintSize.
    std::optional<std::string> passwordHint() const override;
    static constexpr std::size_t kMaxPasswordHintSize = 4096;
    std::expected<std::shared_ptr<const UnlockStep>, UnlockError> prepareUnlock() const override;
    void acceptKey(SecretBytes key) override;
    // Through authenticate, which a subclass may refine.
    std::expected<void, UnlockError> unlock(std::string_view password) override;
    std::expected<void, ItemListError> loadItems() override;
    const std::vector<std::shared_ptr<ListedItem>>& listedItems() const override;

private:
    std::string m_path;
    Host m_host;
    std::optional<SecretBytes> m_encryptionKey;
    // Every item is a VaultItem; kept as the seam hands them out, so that the list a hundred
    // thousand items long is never copied to be handed out.
    std::vector<std::shared_ptr<ListedItem>> m_items;
};
