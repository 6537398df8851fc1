#pragma once

#include "vault/VaultReader.h"

#include <memory>
#include <string>
#include <string_view>

// One format of vault folder: how to recognise one, and how to open it.
class VaultFormat {
public:
    VaultFormat() = default;
    VaultFormat(const VaultFormat&) = delete;
    VaultFormat& operator=(const VaultFormat&) = delete;
    virtual ~VaultFormat();

    // How the format's folders are named: ".agilekeychain".
    virtual std::string_view folderSuffix() const = 0;
    // The file a folder of this format cannot be opened without, relative to the folder.
    virtual std::string keyFileName() const = 0;
    // Whether `folder` is a vault of this format: its name and its key file (a regular file).
    // Reads nothing but the folder's entries.
    virtual bool recognises(const std::string& folder) const;

    // A locked vault at `path`, with no items. Reads nothing.
    virtual std::shared_ptr<VaultReader> open(std::string path, VaultReader::Host host) const = 0;
};
