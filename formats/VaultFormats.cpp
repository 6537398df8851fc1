/*
 * Chooses a vault's format by asking each one in a fixed order, and opens the folder with the
 * first that accepts it.
 */
#include "formats/VaultFormats.h"

#include "agilekeychain/AgileKeychainFormat.h"
#include "opvault/OpVaultFormat.h"

#include <array>
#include <utility>

std::span<const VaultFormat* const> VaultFormats::all() {
    static const AgileKeychainFormat agileKeychain;
    static const opvault::OpVaultFormat opVault;
    // Order matters: open falls back to the front entry. Static storage keeps the returned span
    // and its pointers valid after the call.
    static const std::array<const VaultFormat*, 2> formats{&agileKeychain, &opVault};
    return formats;
}

const VaultFormat* VaultFormats::recognising(const std::string& folder) {
    for (const VaultFormat* format : all()) {
        if (format->recognises(folder)) {
            return format;
        }
    }
    return nullptr;
}

std::shared_ptr<VaultReader> VaultFormats::open(std::string path, VaultReader::Host host) {
    const VaultFormat* format = recognising(path);
    return (format ? format : all().front())->open(std::move(path), host);
}

std::shared_ptr<VaultReader> VaultFormats::open(std::string path, int rawHost) {
    using Host = VaultReader::Host;
    // Matching against the known hosts, not casting, makes 0 or 4 yield null before the folder is
    // examined.
    for (const Host host : {Host::iCloud, Host::Dropbox, Host::LocalFolder}) {
        if (rawHost == static_cast<int>(host)) {
            return open(std::move(path), host);
        }
    }
    return nullptr;
}
