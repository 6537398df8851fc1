#pragma once

#include "vault/ListedItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

class ItemIndexStorage;
class Vault;

// One row of the vault's item index. Knows where its item file lies and decrypts it on request;
// nothing is cached, every request reads the file again.
//
// The strings are views. The items a vault loads point into the index text it read, which their
// shared storage keeps (ItemIndexStorage): a hundred thousand items then cost no string of their
// own. An item made any other way, and any string given to a setter, is owned by the item. A view
// handed out lasts as long as the item, or until the setter of its field is called.
class VaultItem : public ListedItem {
protected:
    // Only initWithVault, the index storage (and subclasses) make items.
    struct Token {
        explicit Token() = default;
    };
    friend class ItemIndexStorage;

public:
    struct VaultItemError {
        VaultItemError() = delete;

        enum class LoadContentError {
            FailLoadFile,
            InvalidFile,
            FileIsLink,
        };
        enum class DecryptError {
            VaultLocked,
        };
    };
    using InfoError = std::variant<VaultItemError::LoadContentError, VaultItemError::DecryptError>;

    // The index row's values, as views whose text the maker keeps alive.
    struct RowFields {
        std::string_view identifier;
        std::string_view type;
        std::string_view title;
        std::string_view urlString;
        std::string_view folderIdentifier;
        bool trashed = false;
    };

    // What the items of one loaded index share: their vault, and the text their strings lie in.
    struct SharedSource {
        std::weak_ptr<Vault> vault;
        const char* text = nullptr;
    };

    // An item owning copies of its strings.
    VaultItem(Token, std::weak_ptr<Vault> vault, std::string identifier, std::string type,
              std::string title, std::string urlString);
    // An item viewing strings of `source`'s text, which outlives it, as does `source`.
    VaultItem(Token, const SharedSource& source, const RowFields& fields);
    VaultItem(const VaultItem&) = delete;
    VaultItem& operator=(const VaultItem&) = delete;
    ~VaultItem() override;

    // The item does not keep its vault alive: null once the vault is gone.
    virtual std::shared_ptr<Vault> vault() const { return m_source->vault.lock(); }
    std::shared_ptr<VaultReader> reader() const override;
    virtual void setVault(std::weak_ptr<Vault> vault) { ownSource().vault = std::move(vault); }
    std::string_view identifier() const override { return field(Field::Identifier); }
    virtual void setIdentifier(std::string identifier) {
        keep(Field::Identifier, std::move(identifier));
    }
    std::string_view type() const override { return field(Field::Type); }
    virtual void setType(std::string type) { keep(Field::Type, std::move(type)); }
    std::string_view title() const override { return field(Field::Title); }
    virtual void setTitle(std::string title) { keep(Field::Title, std::move(title)); }
    std::string_view urlString() const override { return field(Field::UrlString); }
    virtual void setUrlString(std::string urlString) {
        keep(Field::UrlString, std::move(urlString));
    }
    // Element 5 of the index row when it is a string: the identifier of the folder the item is
    // filed in; empty for an item in no folder.
    std::string_view folderIdentifier() const override { return field(Field::FolderIdentifier); }
    virtual void setFolderIdentifier(std::string folder) {
        keep(Field::FolderIdentifier, std::move(folder));
    }
    // Whether the item is in the trash: element 7 of its index row is the string "Y".
    bool trashed() const override { return m_trashed; }
    virtual void setTrashed(bool trashed) { m_trashed = trashed; }

    // Makes an item from one index row: an array whose first four elements are strings
    // (identifier, type, title, location); of the further elements only elements 5 (the folder,
    // see folderIdentifier) and 7 (the trash mark, see trashed) are read, the others are ignored.
    // The strings are moved out of the row. A row that is no such array, or whose identifier could
    // name anything but a file of the vault's main directory (empty, ".", "..", or holding "/" or
    // NUL), is refused with InvalidFile.
    static std::expected<std::shared_ptr<VaultItem>, VaultItemError::LoadContentError>
    initWithVault(std::weak_ptr<Vault> vault, nlohmann::json array);
    // Whether an index row's identifier may make an item: it names a file of the vault's main
    // directory and nothing else (not empty, ".", "..", nor holding "/" or NUL).
    static bool usableIdentifier(std::string_view identifier);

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
    // info() in the seam's form: the payload, and the item file's "createdAt", "updatedAt" and
    // "trashed". A file missing or unreadable is Unreadable, any other failure to read it
    // Damaged, a locked vault Locked.
    std::expected<DecryptedItem, ItemReadError> decrypt() const override;

private:
    enum class Field { Identifier, Type, Title, UrlString, FolderIdentifier, Count };
    static constexpr auto kFields = static_cast<std::size_t>(Field::Count);
    // The source of an item that owns its strings: its vault, and its strings one by one, so
    // that setting one leaves the views of the others valid.
    struct OwnSource : SharedSource {
        std::array<std::string, kFields> strings;
    };

    std::string_view field(Field field) const {
        const auto index = static_cast<std::size_t>(field);
        if (m_ownsSource) {
            return static_cast<const OwnSource*>(m_source)->strings[index];
        }
        return {m_source->text + m_offsets[index], m_lengths[index]};
    }
    // The item's own source, made from its shared one (the strings copied) the first time.
    OwnSource& ownSource();
    // Keeps `text` as the item's own string for `field`.
    void keep(Field field, std::string text) {
        ownSource().strings[static_cast<std::size_t>(field)] = std::move(text);
    }

    // A loaded vault holds an item per row: an item of its index is 64 bytes, its strings
    // places in the shared text (at most 256 MB) as 32-bit offsets and lengths, and no vault
    // pointer of its own. An item owning its strings points to its OwnSource instead, and
    // leaves the offsets and lengths unused.
    const SharedSource* m_source;
    std::array<std::uint32_t, kFields> m_offsets{};
    std::array<std::uint32_t, kFields> m_lengths{};
    bool m_trashed = false;
    bool m_ownsSource = false;
};
