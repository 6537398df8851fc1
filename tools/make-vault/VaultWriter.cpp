/*
 * Turns a JSON description into a vault folder for tests. The work runs in two phases: writeVault
 * first builds the key entries, the key file text, each item and the contents rows in memory, as a
 * list of paths with optional text, and only then touches the disk. Key entries come first because
 * items are encrypted with their vault keys and take their security level from them. Random values
 * are requested by a label made from the entry's position and purpose, so with a seed they do not
 * depend on the order of requests.
 */
#include "tools/make-vault/VaultWriter.h"

#include "tools/make-vault/DescriptionValues.h"
#include "tools/make-vault/RandomSource.h"
#include "tools/make-vault/WriterCrypto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace makevault {
namespace {

using nlohmann::json;

// Lengths in bytes. An identifier of 16 bytes is written as 32 hex digits.
constexpr std::size_t vaultKeyLength = 1024;
constexpr std::size_t saltLength = 8;
constexpr std::size_t identifierBytes = 16;
// Time stamps fall between 2010 and 2020, with up to three years between creation and update.
constexpr std::uint64_t earliestCreation = 1262304000;
// Added to the earliest creation, the span gives a creation stamp of at most 1262304000 +
// 315360000 - 1 = 1577663999, since the bound passed to below() is itself excluded.
constexpr std::uint64_t creationSpan = 10ULL * 365 * 24 * 3600;
constexpr std::uint64_t updateSpan = 3ULL * 365 * 24 * 3600;

// The object is what goes into the file's list; the other fields are what the rest of the writer
// works with. They are separate copies, so a change made to the object through "members" or "omit"
// does not reach item encryption or the SL3 and SL5 lookup.
struct KeyEntry {
    std::string level;
    std::string identifier;
    Bytes vaultKey;
    OrderedJson object;
};

// Makes a random vault key, encrypts it under a key derived from the password, then encrypts it
// once more under a key derived from itself. A reader can compare the two decrypted results to
// tell whether the password was right.
KeyEntry makeKeyEntry(const json& description, std::size_t index, const std::string& password,
                      std::uint64_t iterations, const RandomSource& random) {
    const std::string where = "keys[" + std::to_string(index) + "]";
    checkMembers(description,
                 {"level", "identifier", "iterations", "password", "damagedValidation",
                  "lineBreaks", "trailingNul", "omit", "members"},
                 where);
    // The label holds the position, not the identifier or level, so entry 0 asks for
    // "key/0/vaultKey" whatever it is called. Moving an entry within the list changes its seeded
    // bytes.
    const std::string label = "key/" + std::to_string(index) + "/";
    KeyEntry entry;
    entry.level = stringOr(description, "level", where, "SL5");
    entry.identifier =
        stringOr(description, "identifier", where,
                 WriterCrypto::hex(random.bytes(label + "identifier", identifierBytes), true));
    // An entry may have a password of its own; without one it uses the vault's.
    const std::string entryPassword = stringOr(description, "password", where, password);
    const bool damaged = boolOr(description, "damagedValidation", where, false);
    const bool lineBreaks = boolOr(description, "lineBreaks", where, false);
    const bool trailingNul = boolOr(description, "trailingNul", where, true);

    // The written count may be anything a hostile test wants; the data is encrypted with it only
    // when a reader could use it as a count.
    OrderedJson writtenIterations = iterations;
    std::uint64_t effectiveIterations = iterations;
    if (const json* given = member(description, "iterations")) {
        writtenIterations = OrderedJson(*given);
        // A value that asCount refuses is still written as given, while the encryption falls back
        // to one iteration. The bound also keeps the cast to 32 bits below from cutting anything
        // off.
        effectiveIterations = asCount(*given, countLimit).value_or(1);
    }

    entry.vaultKey = random.bytes(label + "vaultKey", vaultKeyLength);
    const Bytes dataSalt = random.bytes(label + "dataSalt", saltLength);
    const Bytes derived = WriterCrypto::deriveFromPassword(
        entryPassword, dataSalt, static_cast<std::uint32_t>(effectiveIterations));
    // The first 16 derived bytes are the encryption key and the next 16 the initialisation vector.
    // The salt is packed with the ciphertext, because a reader needs it to derive the same pair.
    const Bytes data = WriterCrypto::saltedBlob(
        dataSalt, WriterCrypto::encrypt(std::span(derived).first(16),
                                        std::span(derived).subspan(16, 16), entry.vaultKey));

    const Bytes validationSalt = random.bytes(label + "validationSalt", saltLength);
    const auto [validationKey, validationIv] =
        WriterCrypto::deriveFromKey(entry.vaultKey, validationSalt);
    // Works on a copy, so that damaging it leaves the real vault key in "data" and in the items
    // encrypted with it. The validation key is likewise derived from the undamaged vault key.
    Bytes validated = entry.vaultKey;
    if (damaged) {
        // Still decrypts cleanly, to a key that differs from the vault key in one byte.
        validated.front() ^= 0xFF;
    }
    const Bytes validation = WriterCrypto::saltedBlob(
        validationSalt, WriterCrypto::encrypt(validationKey, validationIv, validated));

    entry.object = OrderedJson::object();
    entry.object["data"] = blobText(data, lineBreaks, trailingNul);
    entry.object["validation"] = blobText(validation, lineBreaks, trailingNul);
    entry.object["level"] = entry.level;
    entry.object["identifier"] = entry.identifier;
    entry.object["iterations"] = std::move(writtenIterations);
    // Omissions are applied after the extra members, so a name added by "members" can also be left
    // out. Both come last in order to act on the finished entry.
    applyMembers(entry.object, description, where);
    applyOmit(entry.object, description, where);
    return entry;
}

// The entry a reader unlocks with: the only one, else the first when it is "SL5", else the last.
std::optional<std::size_t> unlockingEntry(const std::vector<KeyEntry>& keys) {
    if (keys.empty()) {
        return std::nullopt;
    }
    if (keys.size() == 1 || keys.front().level == "SL5") {
        return 0;
    }
    return keys.size() - 1;
}

// Composes the key file from the entries, less whatever the top-level "omit" leaves out. An
// unknown name there is rejected rather than ignored, so a misspelt omission cannot pass
// unnoticed.
std::string keyFileText(const json& description, const std::vector<KeyEntry>& keys) {
    const std::vector<std::string> omitted = namesMember(description, "omit", "");
    for (const std::string& name : omitted) {
        if (name != "SL5" && name != "SL3" && name != "list") {
            reject("omit",
                   "names \"" + name + "\"; only \"SL5\", \"SL3\" and \"list\" can be left out");
        }
    }
    const auto isOmitted = [&](std::string_view name) {
        return std::ranges::find(omitted, name) != omitted.end();
    };
    // A value given in the description wins and may be of another JSON type than string. Otherwise
    // the first entry of that level supplies its identifier, so with two "SL5" entries the second
    // is not referred to. With neither, the member is left out of the file.
    const auto identifierValue = [&](const std::string& level) -> std::optional<OrderedJson> {
        if (const json* given = member(description, level)) {
            return OrderedJson(*given);
        }
        const auto found =
            std::ranges::find_if(keys, [&](const KeyEntry& key) { return key.level == level; });
        if (found == keys.end()) {
            return std::nullopt;
        }
        return OrderedJson(found->identifier);
    };

    // Member order as the real application writes the file.
    OrderedJson file = OrderedJson::object();
    if (const auto sl3 = identifierValue("SL3"); sl3 && !isOmitted("SL3")) {
        file["SL3"] = *sl3;
    }
    if (!isOmitted("list")) {
        OrderedJson list = OrderedJson::array();
        for (const KeyEntry& key : keys) {
            list.push_back(key.object);
        }
        file["list"] = std::move(list);
    }
    if (const auto sl5 = identifierValue("SL5"); sl5 && !isOmitted("SL5")) {
        file["SL5"] = *sl5;
    }
    return serialise(file);
}

// What one item contributes to the vault. When hasFile is false the text stays empty, which
// writeVault takes as an order to delete the file of that name.
struct ItemOutput {
    std::string identifier;
    bool hasFile = true;
    std::optional<std::string> fileText; // empty with hasFile: not a name a file can have
    std::optional<OrderedJson> row;      // empty: the item has no contents.js row
};

bool nameableFile(const std::string& identifier) {
    // The length is passed explicitly because a view made from the plain literal would end at its
    // NUL and search for the slash alone.
    return identifier.find_first_of(std::string_view("/\0", 2)) == std::string::npos &&
           identifier != "." && identifier != "..";
}

// Composes one item's file and its contents row. The file object is built in full even when
// "fileRaw" or "noFile" means it will not be written, because the row takes values from it.
ItemOutput makeItem(const json& description, std::size_t index, const std::vector<KeyEntry>& keys,
                    const RandomSource& random) {
    const std::string where = "items[" + std::to_string(index) + "]";
    checkMembers(description,
                 {"identifier", "type", "title", "location", "folder", "payload", "payloadRaw",
                  "members", "omit", "encryptedRaw", "fileRaw", "noFile", "noRow", "key",
                  "lineBreaks", "trailingNul"},
                 where);
    const std::string label = "item/" + std::to_string(index) + "/";
    ItemOutput output;
    output.identifier =
        stringOr(description, "identifier", where,
                 WriterCrypto::hex(random.bytes(label + "identifier", identifierBytes), true));
    const std::string type = stringOr(description, "type", where, "webforms.WebForm");
    const std::string title = stringOr(description, "title", where, "");
    const std::string location = stringOr(description, "location", where, "");
    const std::string folder = stringOr(description, "folder", where, "");
    const std::optional<std::string> payloadRaw = optionalString(description, "payloadRaw", where);
    const json* payload = member(description, "payload");
    if (payload != nullptr && payloadRaw) {
        reject(where, "has both \"payload\" and \"payloadRaw\"");
    }
    const json* encryptedRaw = member(description, "encryptedRaw");
    const std::optional<std::string> fileRaw = optionalString(description, "fileRaw", where);
    const bool noFile = boolOr(description, "noFile", where, false);
    const bool noRow = boolOr(description, "noRow", where, false);
    const bool lineBreaks = boolOr(description, "lineBreaks", where, false);
    const bool trailingNul = boolOr(description, "trailingNul", where, true);
    if (fileRaw && noFile) {
        reject(where, "has both \"fileRaw\" and \"noFile\"");
    }

    // Items default to the entry a reader would unlock with. "key" picks another by its zero-based
    // index, so with two entries 0 and 1 are accepted; with no entries every index is refused.
    std::optional<std::size_t> keyIndex = unlockingEntry(keys);
    if (const json* given = member(description, "key")) {
        keyIndex = asCount(*given, keys.size());
        if (!given->is_number_integer() || !keyIndex) {
            reject(memberPath(where, "key"), "expected the index of one of the " +
                                                 std::to_string(keys.size()) + " key entries");
        }
    }

    // Without a payload the plaintext is an empty JSON object. "payloadRaw" is used byte for byte,
    // so it need not be JSON.
    const std::string plaintext =
        payloadRaw ? *payloadRaw : serialise(OrderedJson(payload ? *payload : json::object()));
    const std::uint64_t createdAt =
        earliestCreation + random.below(label + "createdAt", creationSpan);
    // Drawn as an offset from the creation stamp, so an item is never updated before it was
    // created.
    const std::uint64_t updatedAt = createdAt + random.below(label + "updatedAt", updateSpan);

    OrderedJson file = OrderedJson::object();
    file["uuid"] = output.identifier;
    file["updatedAt"] = updatedAt;
    if (!folder.empty()) {
        file["folderUuid"] = folder;
    }
    file["securityLevel"] = keyIndex ? keys[*keyIndex].level : std::string("SL5");
    const Bytes digest = WriterCrypto::sha1(bytesOf(plaintext));
    // Four digest bytes give eight hex digits. The hash covers the plaintext even when
    // "encryptedRaw" replaces the ciphertext.
    file["contentsHash"] = WriterCrypto::hex(std::span(digest).first(4), false);
    file["title"] = title;
    file["location"] = location;
    // A key entry is needed only when something is really encrypted here. Items with
    // "encryptedRaw", "fileRaw" or "noFile" therefore also work in a vault whose "keys" is empty.
    if (encryptedRaw != nullptr) {
        file["encrypted"] = OrderedJson(*encryptedRaw);
    } else if (!fileRaw && !noFile) {
        if (!keyIndex) {
            reject(where, "needs a key entry to be encrypted with, and \"keys\" is empty");
        }
        const Bytes salt = random.bytes(label + "salt", saltLength);
        const auto [key, iv] = WriterCrypto::deriveFromKey(keys[*keyIndex].vaultKey, salt);
        file["encrypted"] = blobText(
            WriterCrypto::saltedBlob(salt, WriterCrypto::encrypt(key, iv, bytesOf(plaintext))),
            lineBreaks, trailingNul);
    }
    file["typeName"] = type;
    file["createdAt"] = createdAt;
    applyMembers(file, description, where);
    applyOmit(file, description, where);

    output.hasFile = !noFile;
    // Raw text replaces the composed file entirely, so "members" and "omit" then show only through
    // the row.
    if (fileRaw) {
        output.fileText = *fileRaw;
    } else if (!noFile) {
        output.fileText = serialise(file);
    }
    // Checked only for items that have a file; with "noFile" such an identifier can still appear
    // in a row.
    if (output.hasFile && !nameableFile(output.identifier)) {
        reject(memberPath(where, "identifier"),
               "cannot name an item file (holds \"/\" or NUL); use \"noFile\"");
    }
    if (!noRow) {
        const auto updated = file.find("updatedAt");
        // The index marks what the item file marks as trashed, as the application writes it.
        const auto trashed = file.find("trashed");
        // Only the JSON value true counts; a 1 or the string "true" gives "N".
        const bool inTrash = trashed != file.end() && *trashed == OrderedJson(true);
        // The type, title, location and folder come from the description's own values, while the
        // update stamp and the trash mark follow the file object after "members" and "omit". If
        // the stamp was omitted there, the generated one is used.
        output.row = OrderedJson::array({output.identifier, type, title, location,
                                         updated != file.end() ? *updated : OrderedJson(updatedAt),
                                         folder, 0, inTrash ? "Y" : "N"});
    }
    return output;
}

// Writes the text, or deletes the file when there is none; deleting a file that does not exist is
// no error.
void writeFile(const std::filesystem::path& path, const std::optional<std::string>& text) {
    if (!text) {
        std::filesystem::remove(path);
        return;
    }
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(text->data(), static_cast<std::streamsize>(text->size()));
    stream.close();
    // One test after closing covers a failed open, a failed write and a failed flush, since the
    // stream keeps its error state through the later calls.
    if (!stream) {
        throw std::filesystem::filesystem_error("make-vault: cannot write", path,
                                                std::make_error_code(std::errc::io_error));
    }
}

} // namespace

// In the list below, a path without text stands for a file to remove, so the "no..." options also
// clear what an earlier run left.
void writeVault(const std::filesystem::path& folder, const nlohmann::json& description) {
    checkMembers(description,
                 {"password", "iterations", "seed", "keys", "SL5", "SL3", "omit", "keyFileRaw",
                  "noKeyFile", "items", "extraRows", "contentsRaw", "noContents"},
                 "");
    // Every file is composed before the first is written, so a bad description writes nothing.
    std::vector<std::pair<std::filesystem::path, std::optional<std::string>>> files;
    const std::filesystem::path directory = folder / "data" / "default";
    try {
        const std::optional<std::string> password = optionalString(description, "password", "");
        if (!password) {
            reject("password", "missing; the master password is required");
        }
        std::uint64_t iterations = 1000;
        if (const json* given = member(description, "iterations")) {
            const auto count =
                given->is_number_integer() ? asCount(*given, countLimit) : std::nullopt;
            if (!count) {
                reject("iterations", "expected an integer from 0 to 4294967295");
            }
            iterations = *count;
        }
        const RandomSource random = randomSourceOf(description);

        std::vector<KeyEntry> keys;
        // Used only when "keys" is absent. An empty array is respected and gives a vault without
        // key entries.
        const json defaultKeys = json::array({json::object({{"level", "SL5"}})});
        const json* keyDescriptions =
            typedMember(description, "keys", "", json::value_t::array, "expected an array");
        for (const json& key : keyDescriptions ? *keyDescriptions : defaultKeys) {
            keys.push_back(makeKeyEntry(key, keys.size(), *password, iterations, random));
        }

        const std::optional<std::string> keyFileRaw = optionalString(description, "keyFileRaw", "");
        const bool noKeyFile = boolOr(description, "noKeyFile", "", false);
        if (keyFileRaw && noKeyFile) {
            reject("description", "has both \"keyFileRaw\" and \"noKeyFile\"");
        }
        // Composed even when "keyFileRaw" or "noKeyFile" sets it aside, so a wrong name in "omit"
        // is rejected in every case.
        const std::string generatedKeyFile = keyFileText(description, keys);
        files.emplace_back(directory / "encryptionKeys.js",
                           noKeyFile ? std::nullopt
                                     : std::optional(keyFileRaw.value_or(generatedKeyFile)));

        OrderedJson rows = OrderedJson::array();
        if (const json* items =
                typedMember(description, "items", "", json::value_t::array, "expected an array")) {
            for (std::size_t index = 0; index < items->size(); ++index) {
                ItemOutput item = makeItem((*items)[index], index, keys, random);
                // An item without a file leaves none behind from an earlier run.
                if (item.hasFile || nameableFile(item.identifier)) {
                    files.emplace_back(directory / (item.identifier + ".1password"),
                                       std::move(item.fileText));
                }
                if (item.row) {
                    rows.push_back(std::move(*item.row));
                }
            }
        }
        if (const json* extra = typedMember(description, "extraRows", "", json::value_t::array,
                                            "expected an array")) {
            // Extra rows follow the items' rows and are copied without any check of their shape.
            for (const json& row : *extra) {
                rows.push_back(OrderedJson(row));
            }
        }
        const std::optional<std::string> contentsRaw =
            optionalString(description, "contentsRaw", "");
        const bool noContents = boolOr(description, "noContents", "", false);
        if (contentsRaw && noContents) {
            reject("description", "has both \"contentsRaw\" and \"noContents\"");
        }
        files.emplace_back(directory / "contents.js",
                           noContents ? std::nullopt
                                      : std::optional(contentsRaw.value_or(serialise(rows))));
    } catch (const nlohmann::json::exception& error) {
        // Only text that is not UTF-8 gets here, when a value is serialised.
        throw DescriptionError(std::string("cannot be written as JSON: ") + error.what());
    }

    std::set<std::filesystem::path> written;
    // Collects the paths that will have text before anything is deleted, so the outcome does not
    // depend on which of two items with the same identifier comes first. When both have text, the
    // later one overwrites the earlier.
    for (const auto& [path, text] : files) {
        if (text) {
            written.insert(path);
        }
    }
    std::filesystem::create_directories(directory);
    for (const auto& [path, text] : files) {
        // Two items of one identifier, one of them without a file: the file stays.
        if (text || !written.contains(path)) {
            writeFile(path, text);
        }
    }
}

} // namespace makevault
