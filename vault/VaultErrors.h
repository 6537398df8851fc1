#pragma once

// The ways a vault of any format can fail, as the programs above the formats tell them apart.
// Each format maps its own error cases onto these; the words for them are the callers'.

// Why a vault did not unlock.
enum class UnlockError {
    // The file that holds the wrapped key is missing or cannot be read.
    KeyFileUnreadable,
    // It, or a folder on the way to it, is a symbolic link, which is not followed.
    KeyFileIsLink,
    // It is there but damaged, or holds no usable key.
    KeyFileDamaged,
    // The master password does not unwrap the key.
    WrongPassword,
};

// Why the list of items could not be read.
enum class ItemListError {
    IndexUnreadable,
    IndexDamaged,
    // The index, or a folder on the way to it, is a symbolic link, which is not followed.
    IndexIsLink,
};

// Why one item's details could not be read.
enum class ItemReadError {
    // Its file is missing or cannot be read.
    Unreadable,
    // It is there but cannot be decrypted or read.
    Damaged,
    // The vault is locked (or gone).
    Locked,
    // Its file, or a folder on the way to it, is a symbolic link, which is not followed.
    IsLink,
};
