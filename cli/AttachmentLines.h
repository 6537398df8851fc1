#pragma once

#include "vault/ItemAttachment.h"

#include <string>
#include <vector>

// What vorrel-cli says of an item's attachments, and which one a name on its command line means.
class AttachmentLines {
public:
    AttachmentLines() = delete;

    // The block `show` ends with: an empty line, "attachments", then one "NAME: SIZE bytes" line
    // each (a damaged one as "damaged attachment IDENTIFIER"). Empty for an item without any.
    static std::string text(const std::vector<ItemAttachment>& attachments);

    // The attachments `name` means: the one whose identifier is exactly `name`; else those whose
    // file name is exactly `name`; else those whose file name equals it after case folding.
    // Damaged ones are never meant.
    static std::vector<const ItemAttachment*> named(const std::vector<ItemAttachment>& attachments,
                                                    const std::string& name);

    // The file name an export gives each attachment of one item, in order: its own, made unique
    // within the item by " (2)", " (3)" before the extension, "attachment" for an empty one.
    static std::vector<std::string> uniqueNames(const std::vector<std::string>& fileNames);
};
