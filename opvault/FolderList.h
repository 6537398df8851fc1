#pragma once

#include "opvault/Listing.h"

#include <string_view>
#include <vector>

namespace opvault {

class BlobOpener;

// The regular folders of folders.js, their titles decrypted under the overview keys.
class FolderList {
public:
    FolderList() = delete;

    // Smart folders are left out. A damaged folder is left out and reported; a folder whose
    // `parent` names no listed folder, or lies on a loop of parents, is kept at the top and
    // reported. False when the file is not its wrapper around a JSON object.
    static bool read(std::string_view text, BlobOpener& overview, std::vector<Folder>& folders,
                     std::vector<Damage>& damaged);
};

} // namespace opvault
