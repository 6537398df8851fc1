#pragma once

#include "vault/VaultReader.h"

#include <string>

// The name the user knows a vault by: its folder name without ".agilekeychain" or ".opvault";
// when that is the generic "1Password", where it lies instead: "Dropbox", "Dropbox (business)" (a
// Dropbox vault inside the business folder that info.json records), or the name of the folder
// that holds it.
class VaultName {
public:
    VaultName() = delete;

    static std::string of(const std::string& path, VaultReader::Host host, const std::string& home);
};
