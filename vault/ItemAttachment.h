#pragma once

#include <cstdint>
#include <string>

// One file attached to an item, as the list of an item's attachments names it: what can be shown
// before its contents are decrypted. A damaged attachment is listed too, by its identifier alone,
// so that the user learns it is there.
struct ItemAttachment {
    // Unique within the item.
    std::string identifier;
    // The name the file was attached under; may be empty.
    std::string fileName;
    // Of the contents, in bytes.
    std::uint64_t size = 0;
    // Its name or contents cannot be read: listed, never saved.
    bool damaged = false;
    // Damaged because its file, or a folder on the way to it, is a symbolic link, which is not
    // followed.
    bool isLink = false;
};
