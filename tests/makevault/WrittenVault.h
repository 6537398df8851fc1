#pragma once

#include "tests/makevault/OpenSslReader.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The files of a vault folder as the writer left them, read back without the project's vault code.
class WrittenVault {
public:
    explicit WrittenVault(std::filesystem::path folder);

    std::filesystem::path file(std::string_view name) const;
    bool has(std::string_view name) const;
    std::string text(std::string_view name) const;
    nlohmann::json json(std::string_view name) const;

    nlohmann::json keyFile() const { return json("encryptionKeys.js"); }
    nlohmann::json contents() const { return json("contents.js"); }
    nlohmann::json item(std::string_view identifier) const;

    // The vault key of entry `index` of the key list, unwrapped with `password`.
    std::optional<OpenSslReader::Bytes> vaultKey(std::size_t index, std::string_view password,
                                                 int iterations) const;

    // The plaintext of an item file's "encrypted" blob under `vaultKey`.
    std::optional<OpenSslReader::Bytes> payload(std::string_view identifier,
                                                const OpenSslReader::Bytes& vaultKey) const;

private:
    std::filesystem::path directory_;
};
