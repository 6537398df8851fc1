#pragma once

#include "vault/VaultFormat.h"
#include "vault/VaultReader.h"

#include <memory>
#include <span>
#include <string>

// Every vault format the programs open, and the choice among them for a folder.
class VaultFormats {
public:
    VaultFormats() = delete;

    // In the order they are tried; the first is the default.
    static std::span<const VaultFormat* const> all();
    // The format that recognises `folder`, or null.
    static const VaultFormat* recognising(const std::string& folder);

    // A locked vault at `path` in the format that recognises it. A folder that none recognises
    // (a vault that moved, a damaged folder) opens in the default format, whose unlock then says
    // what is missing.
    static std::shared_ptr<VaultReader> open(std::string path, VaultReader::Host host);
    // The same from a stored raw host value: 1 is iCloud, 2 is Dropbox, 3 a local folder. Any
    // other value names no host and yields null (a damaged setting).
    static std::shared_ptr<VaultReader> open(std::string path, int rawHost);
};
