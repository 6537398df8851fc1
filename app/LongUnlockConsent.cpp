/*
 * Stores consent to a long unlock as a setting whose key is derived from the vault's path and
 * whose value is the iteration count agreed to.
 */
#include "app/LongUnlockConsent.h"

#include "toolkit/Defaults.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace LongUnlockConsent {

std::string key(const std::string& vaultPath) {
    // A hash: the path itself may hold characters a settings key cannot.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(vaultPath), QCryptographicHash::Sha256);
    return "longUnlockConsent/" + hash.toHex().toStdString();
}

bool isGiven(const std::string& vaultPath, std::uint64_t iterations) {
    const Defaults defaults;
    const std::optional<std::string> stored = defaults.stringForKey(key(vaultPath));
    // A stored 100000 does not answer for 200000. Since the key leaves the count out, giving
    // consent again replaces the old count.
    return stored && *stored == std::to_string(iterations);
}

void give(const std::string& vaultPath, std::uint64_t iterations) {
    Defaults defaults;
    defaults.setString(key(vaultPath), std::to_string(iterations));
    defaults.synchronize();
}

} // namespace LongUnlockConsent
