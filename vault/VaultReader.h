#pragma once

#include "vault/ListedItem.h"
#include "vault/SecretBytes.h"
#include "vault/UnlockStep.h"
#include "vault/VaultErrors.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One vault folder of some format, as the viewer and vorrel-cli use it: where it lies, unlocking
// it, the list of its items. Nothing here writes to the folder. Each format implements it; the
// programs above the formats speak only this.
class VaultReader {
public:
    // The raw values are what the settings keep. LocalFolder is a vault in any other folder of
    // this computer (opened by its folder, not found in a sync service's folder).
    enum class Host : int {
        Dropbox = 2,
        iCloud = 1,
        LocalFolder = 3,
    };

    VaultReader() = default;
    VaultReader(const VaultReader&) = delete;
    VaultReader& operator=(const VaultReader&) = delete;
    virtual ~VaultReader();

    virtual const std::string& path() const = 0;
    virtual Host host() const = 0;
    // The files the user may be told about when they fail, relative to the vault folder: the one
    // that holds the wrapped key, and the item list.
    // The item list is named twice: by its file name alone, as the window's alert names it, and by
    // its path in the folder.
    virtual std::string keyFileName() const = 0;
    virtual std::string indexFileName() const = 0;
    virtual std::string indexFilePath() const = 0;
    // The reminder of the master password its owner left in the vault, read afresh from the
    // folder; none where the folder holds none (the base) or it cannot be read. Shown only when
    // the user asks for it.
    virtual std::optional<std::string> passwordHint() const;

    virtual bool unlocked() const = 0;
    // Reads the key file afresh: what unlocking needs, or KeyFileUnreadable / KeyFileDamaged.
    virtual std::expected<std::shared_ptr<const UnlockStep>, UnlockError> prepareUnlock() const = 0;
    // Keeps the key that an UnlockStep of this vault unwrapped: the vault is then unlocked.
    virtual void acceptKey(SecretBytes key) = 0;
    // prepareUnlock, unwrapKey and acceptKey on the calling thread, for programs without a window
    // (and the window's own synchronous unlock).
    virtual std::expected<void, UnlockError> unlock(std::string_view password);

    // Reads the list of items; a failure leaves the items as they were.
    virtual std::expected<void, ItemListError> loadItems() = 0;
    virtual const std::vector<std::shared_ptr<ListedItem>>& listedItems() const = 0;

    // Locks the vault again: its keys are wiped and dropped, and so is the list of items. The
    // path and host stay, so the same vault can be unlocked again.
    virtual void lock() = 0;
};
