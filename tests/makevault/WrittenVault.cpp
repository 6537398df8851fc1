/*
 * Reads a vault back from its data/default folder, going to disk on each call, so an object made
 * before a rewrite sees the new files. text() feeds json(), which feeds item(); vaultKey() and
 * payload() decode the stored Base64 and leave decryption to OpenSslReader. A payload needs the
 * key that vaultKey() returned for the right list entry.
 */
#include "tests/makevault/WrittenVault.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

WrittenVault::WrittenVault(std::filesystem::path folder)
    : directory_(std::move(folder) / "data" / "default") {}

std::filesystem::path WrittenVault::file(std::string_view name) const {
    return directory_ / name;
}

bool WrittenVault::has(std::string_view name) const {
    return std::filesystem::exists(file(name));
}

std::string WrittenVault::text(std::string_view name) const {
    // Binary mode returns the bytes as stored, which the comparisons of raw text need.
    std::ifstream stream(file(name), std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot read " + file(name).string());
    }
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

nlohmann::json WrittenVault::json(std::string_view name) const {
    return nlohmann::json::parse(text(name));
}

nlohmann::json WrittenVault::item(std::string_view identifier) const {
    return json(std::string(identifier) + ".1password");
}

std::optional<OpenSslReader::Bytes>
WrittenVault::vaultKey(std::size_t index, std::string_view password, int iterations) const {
    // A missing list, entry or "data" member throws here, whereas a wrong password usually gives
    // an empty optional.
    const auto data =
        OpenSslReader::decodeBase64(keyFile().at("list").at(index).at("data").get<std::string>());
    return OpenSslReader::unwrapKey(data, password, iterations);
}

std::optional<OpenSslReader::Bytes>
WrittenVault::payload(std::string_view identifier, const OpenSslReader::Bytes& vaultKey) const {
    const auto blob =
        OpenSslReader::decodeBase64(item(identifier).at("encrypted").get<std::string>());
    return OpenSslReader::decryptWithKey(blob, vaultKey);
}
