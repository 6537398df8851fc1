#pragma once

#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

class Vault;

// One row of the vault's item index. Knows where its item file lies and decrypts it on request;
// nothing is cached, every request reads the file again.
class VaultItem {
protected:
    // Only initWithVault (and subclasses) make items.
    struct Token {
        explicit Token() = default;
    };

public:
    struct VaultItemError {
        VaultItemError() = delete;

        enum class LoadContentError {
            FailLoadFile,
            InvalidFile,
        };
        enum class DecryptError {
            VaultLocked,
        };
    };
    using InfoError = std::variant<VaultItemError::LoadContentError, VaultItemError::DecryptError>;

    VaultItem(Token, std::weak_ptr<Vault> vault, std::string identifier, std::string type,
              std::string title, std::string urlString);
    VaultItem(const VaultItem&) = delete;
    VaultItem& operator=(const VaultItem&) = delete;
    virtual ~VaultItem();

    // The item does not keep its vault alive: null once the vault is gone.
    virtual std::shared_ptr<Vault> vault() const { return m_vault.lock(); }
    virtual void setVault(std::weak_ptr<Vault> vault) { m_vault = std::move(vault); }
    virtual const std::string& identifier() const { return m_identifier; }
    virtual void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    virtual const std::string& type() const { return m_type; }
    virtual void setType(std::string type) { m_type = std::move(type); }
    virtual const std::string& title() const { return m_title; }
    virtual void setTitle(std::string title) { m_title = std::move(title); }
    virtual const std::string& urlString() const { return m_urlString; }
    virtual void setUrlString(std::string urlString) { m_urlString = std::move(urlString); }
    // Element 5 of the index row when it is a string: the identifier of the folder the item is
    // filed in; empty for an item in no folder.
    virtual const std::string& folderIdentifier() const { return m_folderIdentifier; }
    virtual void setFolderIdentifier(std::string folder) { m_folderIdentifier = std::move(folder); }

    // Makes an item from one index row: an array whose first four elements are strings
    // (identifier, type, title, location); further elements are ignored. The strings are moved
    // out of the row. A row that is no such array, or whose identifier could name anything but
    // a file of the vault's main directory (empty, ".", "..", or holding "/" or NUL), is refused
    // with InvalidFile.
    static std::expected<std::shared_ptr<VaultItem>, VaultItemError::LoadContentError>
    initWithVault(std::weak_ptr<Vault> vault, nlohmann::json array);

    // The vault's main directory, "/", the identifier, ".1password". Empty once the vault is gone.
    virtual std::string dataPath() const;

    // The item file's top-level object. InvalidFile when the file is not JSON or not an object.
    virtual std::expected<nlohmann::json, VaultItemError::LoadContentError> loadContents() const;

    // The item file's object with the decrypted payload object under "decrypted". Reads and
    // decrypts afresh on every call and writes the length line of the decryption. A file without
    // a usable "encrypted" string, a blob too short to hold a salt, a payload that does not
    // decrypt cleanly or is no JSON object: InvalidFile. A locked vault, or one that no longer
    // exists: VaultLocked.
    virtual std::expected<nlohmann::json, InfoError> info() const;

private:
    std::weak_ptr<Vault> m_vault;
    std::string m_identifier;
    std::string m_type;
    std::string m_title;
    std::string m_urlString;
    std::string m_folderIdentifier;
};
