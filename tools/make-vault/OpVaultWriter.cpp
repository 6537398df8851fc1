/*
 * Builds a complete OPVault folder from a JSON description, encryption and MACs included.
 * writeOpVault() first lets profileText() make the profile and fill Keys, which everything after
 * it needs; addItem() then handles each entry, passing folders to addFolder() and attachments to
 * addAttachment(). The results collect in Files, and the disk is touched only once all of them
 * exist, so a rejected description changes nothing there. Random values are drawn under labels
 * made from the entry's position in the description. The "damage" and raw members let a
 * description ask for files that a reader should refuse.
 */
#include "tools/make-vault/OpVaultWriter.h"

#include "tools/make-vault/DescriptionValues.h"
#include "tools/make-vault/RandomSource.h"
#include "tools/make-vault/VaultWriter.h"
#include "tools/make-vault/WriterCrypto.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace makevault {
namespace {

using nlohmann::json;

constexpr std::size_t identifierBytes = 16;
// A multiple of the 16-byte AES block, so opdata01() puts a full block of padding in front of the
// material.
constexpr std::size_t keyMaterialLength = 256;
constexpr std::size_t saltLength = 16;
constexpr std::uint64_t earliestCreation = 1262304000;
constexpr std::uint64_t creationSpan = 10ULL * 365 * 24 * 3600;
constexpr std::uint64_t updateSpan = 3ULL * 365 * 24 * 3600;

// The agile-keychain types the description names items by, and their categories.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> categories{{
    {"webforms.WebForm", "001"},
    {"wallet.financial.CreditCard", "002"},
    {"securenotes.SecureNote", "003"},
    {"identities.Identity", "004"},
    {"passwords.Password", "005"},
    {"documents.Document", "006"},
    {"system.Tombstone", "099"},
    {"wallet.computer.License", "100"},
    {"wallet.financial.BankAccountUS", "101"},
    {"wallet.computer.Database", "102"},
    {"wallet.government.DriversLicense", "103"},
    {"wallet.government.HuntingLicense", "104"},
    {"wallet.membership.Membership", "105"},
    {"wallet.government.Passport", "106"},
    {"wallet.membership.RewardProgram", "107"},
    {"wallet.government.SsnUS", "108"},
    {"wallet.computer.Router", "109"},
    {"wallet.computer.UnixServer", "110"},
}};
// Kept out of the table above; categoryOf() maps it to "111" itself.
constexpr std::string_view emailType = "wallet.onlineservices.Email.v2";
// addItem() sends both folder types to addFolder() before a category is looked up, so they need no
// entry in the table.
constexpr std::string_view regularFolderType = "system.folder.Regular";
constexpr std::string_view smartFolderType = "system.folder.SavedSearch";

// The two halves that each encrypted blob needs: one key for AES, one for the HMAC over the
// result.
struct KeyPair {
    Bytes encryption;
    Bytes authentication;
};

KeyPair splitKeys(const Bytes& bytes) {
    // The input must hold at least 32 bytes. A 64-byte value, such as a SHA-512 digest or an item
    // key, gives two keys of 32 bytes.
    return {Bytes(bytes.begin(), bytes.begin() + 32), Bytes(bytes.begin() + 32, bytes.end())};
}

// One blob's writing, with a random source of its own label.
class BlobWriter {
public:
    BlobWriter(const RandomSource& random, std::string label)
        : random_(random), label_(std::move(label)) {}

    // "opdata01" | L | IV | AES-256-CBC(1-16 random bytes | plaintext) | HMAC-SHA256. With
    // `damaged`, the MAC's first byte is inverted.
    Bytes opdata01(std::string_view plaintext, const KeyPair& keys, bool damaged) const {
        // The padding stands in front and is never empty, so the total is a multiple of 16 and a
        // reader finds the plaintext as the last L bytes. For 20 bytes it is 16 - 4 = 12, giving
        // 32 to encrypt; for 256 bytes it is 16, giving 272.
        const std::size_t padding = 16 - plaintext.size() % 16;
        Bytes padded = random_.bytes(label_ + "padding", padding);
        padded.insert(padded.end(), plaintext.begin(), plaintext.end());
        const Bytes iv = random_.bytes(label_ + "iv", 16);
        Bytes blob{'o', 'p', 'd', 'a', 't', 'a', '0', '1'};
        // The length is that of the plaintext without padding, as 8 bytes with the lowest first:
        // 300 is written 2C 01 00 00 00 00 00 00.
        for (std::size_t i = 0; i < 8; ++i) {
            blob.push_back(static_cast<std::uint8_t>(std::uint64_t{plaintext.size()} >> (8 * i)));
        }
        blob.insert(blob.end(), iv.begin(), iv.end());
        const Bytes ciphertext = WriterCrypto::encryptAes256Blocks(keys.encryption, iv, padded);
        blob.insert(blob.end(), ciphertext.begin(), ciphertext.end());
        appendMac(blob, keys.authentication, damaged);
        return blob;
    }

    // IV | AES-256-CBC(item key) | HMAC-SHA256 of both under the master MAC key.
    Bytes wrappedKey(const Bytes& itemKey, const KeyPair& master, bool damaged) const {
        // The blob starts out as the IV alone. Unlike opdata01() there is no header, length or
        // padding, because the 64-byte item key already fills four blocks; the result is 16 + 64 +
        // 32 = 112 bytes.
        Bytes blob = random_.bytes(label_ + "iv", 16);
        // The span points into `blob`, so the ciphertext has to be complete before the insert
        // below, which may move the buffer.
        const Bytes ciphertext = WriterCrypto::encryptAes256Blocks(
            master.encryption, std::span(blob).first(16), itemKey);
        blob.insert(blob.end(), ciphertext.begin(), ciphertext.end());
        appendMac(blob, master.authentication, damaged);
        return blob;
    }

private:
    // The MAC covers all that `blob` holds at this moment, so this must be the last step of a
    // blob.
    static void appendMac(Bytes& blob, const Bytes& key, bool damaged) {
        Bytes mac = WriterCrypto::hmacSha256(key, blob);
        if (damaged) {
            // XOR with 0xFF changes the byte whatever its value, and the blob keeps its length. A
            // reader can still parse it and fails only at verifying.
            mac.front() ^= 0xFF;
        }
        blob.insert(blob.end(), mac.begin(), mac.end());
    }

    // Held by reference: the random source must outlive the writer.
    const RandomSource& random_;
    std::string label_;
};

std::string base64(const Bytes& blob) {
    return WriterCrypto::base64(blob, false);
}

std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

bool names(const std::vector<std::string>& list, std::string_view name) {
    return std::ranges::find(list, name) != list.end();
}

// "damage": which blobs get a MAC that does not verify.
std::vector<std::string> damageOf(const json& description, const std::string& where,
                                  std::initializer_list<std::string_view> allowed) {
    std::vector<std::string> damage = namesMember(description, "damage", where);
    for (const std::string& name : damage) {
        // A name the caller does not support is an error, so a misspelt one cannot quietly yield
        // an undamaged vault. An item, for example, accepts "o", "k", "d" and "hmac" but not
        // "contents".
        if (std::ranges::find(allowed, std::string_view(name)) == allowed.end()) {
            reject(memberPath(where, "damage"), "cannot damage \"" + name + "\"");
        }
    }
    return damage;
}

// The item's own MAC: every other member sorted by name, as its name followed by its value.
std::string hmacMessage(const json& item) {
    std::string message;
    // The sorting comes from the parameter's type: nlohmann::json iterates its members by name,
    // whereas an OrderedJson would give them in insertion order.
    for (const auto& [name, value] : item.items()) {
        if (name == "hmac") {
            continue;
        }
        message += name;
        // Strings go in without quotes or escapes, booleans as 1 or 0, and the rest as JSON text.
        // The members category "001", created 5 and trashed true give
        // "category001created5trashed1".
        if (value.is_string()) {
            message += value.get<std::string>();
        } else if (value.is_boolean()) {
            message += value.get<bool>() ? "1" : "0";
        } else {
            message += value.dump();
        }
    }
    return message;
}

std::string categoryOf(const json& description, const std::string& where) {
    if (const auto given = optionalString(description, "category", where)) {
        // A given category wins over the type and is not compared with the table, so a description
        // can use one that the table lacks.
        return *given;
    }
    const std::string type = stringOr(description, "type", where, "webforms.WebForm");
    if (type == emailType) {
        return "111";
    }
    for (const auto& [known, category] : categories) {
        if (known == type) {
            return std::string(category);
        }
    }
    reject(memberPath(where, "type"),
           "\"" + type + "\" has no OPVault category; give \"category\" instead");
}

struct Times {
    std::uint64_t created;
    std::uint64_t updated;
};

Times timesOf(const RandomSource& random, const std::string& label) {
    const std::uint64_t created =
        earliestCreation + random.below(label + "createdAt", creationSpan);
    // The second time is an offset added to the first, which keeps the update from preceding the
    // creation.
    return {created, created + random.below(label + "updatedAt", updateSpan)};
}

// Filled by profileText() and only read afterwards. The master pair wraps the item keys; the
// overview pair encrypts the overviews of items, folders and attachments and also authenticates
// each item's "hmac".
struct Keys {
    KeyPair master;
    KeyPair overview;
};

// What the run will write, gathered in memory. Folders and items are collected by uuid first and
// become file texts in writeOpVault(); a repeated uuid within the folders or within a band
// replaces the earlier entry.
struct Files {
    std::map<std::string, std::string> byName; // below default/
    json folders = json::object();
    std::map<char, json> bands;
};

// The attachment belongs to the item whose uuid and key are passed in: its contents are encrypted
// with that item's key, its overview with the vault's overview keys.
void addAttachment(const json& description, const std::string& where, const std::string& itemUuid,
                   const Bytes& itemKey, const Keys& keys, const RandomSource& random,
                   const std::string& label, Files& files) {
    checkMembers(description, {"identifier", "name", "contents", "damage", "metadata"}, where);
    const std::string uuid =
        stringOr(description, "identifier", where,
                 WriterCrypto::hex(random.bytes(label + "identifier", identifierBytes), true));
    const std::string name = stringOr(description, "name", where, "attachment");
    const std::string contents = stringOr(description, "contents", where, "");
    const auto damage = damageOf(description, where, {"overview", "contents"});
    const Times times = timesOf(random, label);

    const std::string overview = serialise(OrderedJson{{"filename", name}});
    OrderedJson metadata = OrderedJson::object();
    metadata["itemUUID"] = itemUuid;
    metadata["uuid"] = uuid;
    // The size before encryption; padding, IV and MAC are not counted.
    metadata["contentsSize"] = contents.size();
    metadata["external"] = false;
    metadata["updatedAt"] = times.updated;
    metadata["createdAt"] = times.created;
    metadata["txTimestamp"] = times.updated;
    metadata["overview"] =
        base64(BlobWriter(random, label + "overview/")
                   .opdata01(overview, keys.overview, names(damage, "overview")));
    if (const json* extra = typedMember(description, "metadata", where, json::value_t::object,
                                        "expected an object")) {
        // Extra members are applied after the overview was encrypted, so they can replace any
        // value above, the encrypted overview included.
        for (const auto& [member, value] : extra->items()) {
            metadata[member] = OrderedJson(value);
        }
    }
    const std::string metadataText = serialise(metadata);
    // The header below has two bytes for this length, so 65535 is the most it can express.
    if (metadataText.size() > 0xFFFF) {
        reject(where, "metadata longer than 65535 bytes");
    }
    const Bytes body = BlobWriter(random, label + "contents/")
                           .opdata01(contents, splitKeys(itemKey), names(damage, "contents"));

    std::string file = "OPCLDAT";
    file += '\x01';
    // Low byte first: a metadata length of 300 is written 2C 01. The whole header takes 7 + 1 + 2
    // + 2 + 4 = 16 bytes, and the metadata starts right behind it.
    file += static_cast<char>(metadataText.size() & 0xFF);
    file += static_cast<char>(metadataText.size() >> 8);
    file += std::string(2, '\0');
    file += std::string(4, '\0'); // no icon
    file += metadataText;
    file += textOf(body);
    // The name joins both uuids, so two attachments of one item that share an identifier end up as
    // one file, the later one.
    files.byName[itemUuid + "_" + uuid + ".attachment"] = std::move(file);
}

void addFolder(const json& description, const std::string& where, bool smart, const Keys& keys,
               const RandomSource& random, const std::string& label, Files& files) {
    // A folder item's payload, which an agile keychain keeps, has no place here.
    checkMembers(description,
                 {"identifier", "type", "title", "folder", "payload", "members", "omit", "damage"},
                 where);
    const std::string uuid =
        stringOr(description, "identifier", where,
                 WriterCrypto::hex(random.bytes(label + "identifier", identifierBytes), true));
    const std::string title = stringOr(description, "title", where, "");
    const std::string parent = stringOr(description, "folder", where, "");
    const auto damage = damageOf(description, where, {"overview"});
    const Times times = timesOf(random, label);

    OrderedJson overview{{"title", title}};
    if (smart) {
        overview["predicate_b64"] = "";
    }
    OrderedJson folder = OrderedJson::object();
    folder["uuid"] = uuid;
    folder["created"] = times.created;
    folder["updated"] = times.updated;
    folder["tx"] = times.updated;
    // The title, and for a smart folder the predicate, go only into the encrypted overview; the
    // uuid, times and parent stay readable.
    folder["overview"] =
        base64(BlobWriter(random, label + "overview/")
                   .opdata01(serialise(overview), keys.overview, names(damage, "overview")));
    if (smart) {
        folder["smart"] = true;
    }
    if (!parent.empty()) {
        folder["parent"] = parent;
    }
    // Both run on the finished folder, so a description can replace or remove any member, with
    // "omit" having the last word.
    applyMembers(folder, description, where);
    applyOmit(folder, description, where);
    // The key is the identifier read above, even when "members" has changed the "uuid" inside the
    // folder.
    files.folders[uuid] = json(folder);
}

void addItem(const json& description, std::size_t index, const Keys& keys,
             const RandomSource& random, Files& files) {
    // The index counts every entry, folders included. Inserting an entry therefore changes the
    // labels of those behind it, and with them the names under which their random values are
    // drawn.
    const std::string where = "items[" + std::to_string(index) + "]";
    const std::string label = "opvault/item/" + std::to_string(index) + "/";
    if (!description.is_object()) {
        reject(where, "expected an object");
    }
    const std::string type = stringOr(description, "type", where, "webforms.WebForm");
    if (type == regularFolderType || type == smartFolderType) {
        addFolder(description, where, type == smartFolderType, keys, random, label, files);
        return;
    }
    checkMembers(description,
                 {"identifier", "type", "category", "title", "location", "folder", "payload",
                  "payloadRaw", "trashed", "fave", "tags", "overview", "members", "omit", "damage",
                  "attachments"},
                 where);
    const std::string uuid =
        stringOr(description, "identifier", where,
                 WriterCrypto::hex(random.bytes(label + "identifier", identifierBytes), true));
    // Needed before the band is chosen below, because front() on an empty string is undefined.
    if (uuid.empty()) {
        reject(memberPath(where, "identifier"), "must not be empty");
    }
    const std::string category = categoryOf(description, where);
    const std::string title = stringOr(description, "title", where, "");
    const std::string location = stringOr(description, "location", where, "");
    const std::string folder = stringOr(description, "folder", where, "");
    const std::optional<std::string> payloadRaw = optionalString(description, "payloadRaw", where);
    const json* payload = member(description, "payload");
    // Both would supply the text for "d", so giving the two together is refused rather than
    // ranked.
    if (payload != nullptr && payloadRaw) {
        reject(where, "has both \"payload\" and \"payloadRaw\"");
    }
    const bool trashed = boolOr(description, "trashed", where, false);
    const json* fave = member(description, "fave");
    // True for signed and unsigned integers alike; a float or an explicit null is rejected.
    if (fave != nullptr && !fave->is_number_integer()) {
        reject(memberPath(where, "fave"), "expected an integer");
    }
    const std::vector<std::string> tags = namesMember(description, "tags", where);
    const auto damage = damageOf(description, where, {"o", "k", "d", "hmac"});
    const Times times = timesOf(random, label);

    OrderedJson overview = OrderedJson::object();
    overview["title"] = title;
    if (!location.empty()) {
        overview["url"] = location;
        // Results in an array holding one object, [{"u": location}]; the explicit inner
        // OrderedJson makes the pair an object.
        overview["URLs"] = OrderedJson::array({OrderedJson{{"u", location}}});
    }
    if (!tags.empty()) {
        overview["tags"] = tags;
    }
    overview["ps"] = 0;
    if (const json* extra = typedMember(description, "overview", where, json::value_t::object,
                                        "expected an object")) {
        // Applied last, so the description can override the title, the URLs, the tags and "ps".
        for (const auto& [name, value] : extra->items()) {
            overview[name] = OrderedJson(value);
        }
    }
    // Raw text is encrypted exactly as given and need not be valid JSON. Without either member the
    // details are an empty object.
    const std::string details =
        payloadRaw ? *payloadRaw : serialise(OrderedJson(payload ? *payload : json::object()));
    // One key per item, 64 bytes for splitKeys(). It encrypts "d" and the attachments' contents,
    // and is itself stored in "k" under the master keys.
    const Bytes itemKey = random.bytes(label + "itemKey", 64);

    OrderedJson item = OrderedJson::object();
    item["uuid"] = uuid;
    item["category"] = category;
    item["created"] = times.created;
    item["updated"] = times.updated;
    item["tx"] = times.updated;
    if (!folder.empty()) {
        item["folder"] = folder;
    }
    if (trashed) {
        item["trashed"] = true;
    }
    if (fave != nullptr) {
        item["fave"] = OrderedJson(*fave);
    }
    item["o"] = base64(BlobWriter(random, label + "o/")
                           .opdata01(serialise(overview), keys.overview, names(damage, "o")));
    // Damage to "k" touches only its MAC; "d" is still encrypted with the true item key.
    item["k"] = base64(
        BlobWriter(random, label + "k/").wrappedKey(itemKey, keys.master, names(damage, "k")));
    item["d"] = base64(
        BlobWriter(random, label + "d/").opdata01(details, splitKeys(itemKey), names(damage, "d")));
    // The changes are made before the item's MAC is computed, so the MAC matches the altered item.
    // Since "hmac" is set only afterwards, "members" cannot supply it and "omit" cannot remove it;
    // "damage" is the way to spoil it.
    applyMembers(item, description, where);
    applyOmit(item, description, where);
    // The conversion to plain json sorts the members by name, the order hmacMessage() relies on.
    json sorted(item);
    Bytes hmac =
        WriterCrypto::hmacSha256(keys.overview.authentication, bytesOf(hmacMessage(sorted)));
    if (names(damage, "hmac")) {
        hmac.front() ^= 0xFF;
    }
    sorted["hmac"] = base64(hmac);

    // The band is the identifier's first character in upper case: "a1..." goes to band A, while
    // its key in the band keeps the lower-case spelling. The cast is needed because toupper() is
    // undefined for negative char values.
    const char band = static_cast<char>(std::toupper(static_cast<unsigned char>(uuid.front())));
    if (std::string_view("0123456789ABCDEF").find(band) == std::string_view::npos) {
        reject(memberPath(where, "identifier"), "must begin with a hexadecimal digit");
    }
    // A new band starts as a null value, which the library turns into an object on this first
    // assignment by name.
    files.bands[band][uuid] = std::move(sorted);

    if (const json* attachments = typedMember(description, "attachments", where,
                                              json::value_t::array, "expected an array")) {
        for (std::size_t a = 0; a < attachments->size(); ++a) {
            addAttachment((*attachments)[a], where + ".attachments[" + std::to_string(a) + "]",
                          uuid, itemKey, keys, random,
                          label + "attachment/" + std::to_string(a) + "/", files);
        }
    }
}

// Returns the text of profile.js and fills `keys` on the way, so it must run before the first
// addItem(). The password is used only here: the keys derived from it protect the master and
// overview material, and items depend on that material alone.
std::string profileText(const json& description, const std::string& password,
                        std::uint32_t iterations, const RandomSource& random, Keys& keys) {
    const auto damage = damageOf(description, "", {"masterKey", "overviewKey"});
    const Bytes salt = random.bytes("opvault/profile/salt", saltLength);
    const KeyPair derived = splitKeys(WriterCrypto::deriveSha512(password, salt, iterations));
    const Bytes masterMaterial = random.bytes("opvault/profile/master", keyMaterialLength);
    const Bytes overviewMaterial = random.bytes("opvault/profile/overview", keyMaterialLength);
    // The working keys are the halves of the material's SHA-512 digest. The profile stores the
    // encrypted material, so a reader has to decrypt it and hash it in the same way.
    keys.master = splitKeys(WriterCrypto::sha512(masterMaterial));
    keys.overview = splitKeys(WriterCrypto::sha512(overviewMaterial));
    const Times times = timesOf(random, "opvault/profile/");

    OrderedJson profile = OrderedJson::object();
    profile["lastUpdatedBy"] = "make-vault";
    profile["updatedAt"] = times.updated;
    profile["profileName"] = "default";
    profile["salt"] = base64(salt);
    if (const json* hint = member(description, "passwordHint")) {
        // The hint may be null, which is written as such; when it is absent, the profile has no
        // "passwordHint" at all.
        if (!hint->is_string() && !hint->is_null()) {
            reject("passwordHint", "expected a string or null");
        }
        profile["passwordHint"] = OrderedJson(*hint);
    }
    profile["masterKey"] =
        base64(BlobWriter(random, "opvault/profile/masterKey/")
                   .opdata01(textOf(masterMaterial), derived, names(damage, "masterKey")));
    profile["iterations"] = iterations;
    profile["uuid"] =
        WriterCrypto::hex(random.bytes("opvault/profile/uuid", identifierBytes), true);
    profile["overviewKey"] =
        base64(BlobWriter(random, "opvault/profile/overviewKey/")
                   .opdata01(textOf(overviewMaterial), derived, names(damage, "overviewKey")));
    profile["createdAt"] = times.created;
    if (const json* extra =
            typedMember(description, "profile", "", json::value_t::object, "expected an object")) {
        // These replace members of the finished profile only. Overriding "salt" or "iterations"
        // does not derive the keys anew.
        for (const auto& [name, value] : extra->items()) {
            profile[name] = OrderedJson(value);
        }
    }
    return "var profile=" + serialise(profile) + ";";
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as they are, and writing by size lets attachments contain NUL
    // bytes.
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a failure that shows only then is caught by the check below.
    stream.close();
    if (!stream) {
        throw std::filesystem::filesystem_error("make-vault: cannot write", path,
                                                std::make_error_code(std::errc::io_error));
    }
}

// The files of the format that an earlier run may have left.
bool formatFile(const std::string& name) {
    // Anything else in the folder does not match and is left in place by the cleanup in
    // writeOpVault().
    return name == "profile.js" || name == "folders.js" ||
           (name.starts_with("band_") && name.ends_with(".js")) || name.ends_with(".attachment");
}

} // namespace

// Works in two phases: everything is built and checked in memory first, then the folder is brought
// in line with it. Description errors surface as DescriptionError in the first phase, file errors
// as filesystem_error in the second.
void writeOpVault(const std::filesystem::path& folder, const nlohmann::json& description) {
    checkMembers(description,
                 {"password", "iterations", "seed", "passwordHint", "profile", "damage", "items",
                  "profileRaw", "foldersRaw", "bandsRaw"},
                 "");
    Files files;
    try {
        const std::optional<std::string> password = optionalString(description, "password", "");
        if (!password) {
            reject("password", "missing; the master password is required");
        }
        std::uint64_t iterations = 1000;
        if (const json* given = member(description, "iterations")) {
            // The integer test comes first because asCount() would also accept 1000.0. countLimit
            // is 2^32 and exclusive, so 4294967295 passes and the later cast to 32 bits loses
            // nothing.
            const auto count =
                given->is_number_integer() ? asCount(*given, countLimit) : std::nullopt;
            if (!count || *count == 0) {
                reject("iterations", "expected an integer from 1 to 4294967295");
            }
            iterations = *count;
        }
        const RandomSource random = randomSourceOf(description);
        Keys keys;
        // Called even when "profileRaw" replaces its text, because the items need the keys it
        // fills in.
        const std::string profile = profileText(
            description, *password, static_cast<std::uint32_t>(iterations), random, keys);
        files.byName["profile.js"] =
            optionalString(description, "profileRaw", "").value_or(profile);

        if (const json* items =
                typedMember(description, "items", "", json::value_t::array, "expected an array")) {
            for (std::size_t index = 0; index < items->size(); ++index) {
                addItem((*items)[index], index, keys, random, files);
            }
        }
        // Without folders there is no folders.js, unless "foldersRaw" supplies one; the raw text
        // also wins over folders collected from the items.
        if (!files.folders.empty()) {
            files.byName["folders.js"] =
                "loadFolders(" + serialise(OrderedJson(files.folders)) + ");";
        }
        if (const auto raw = optionalString(description, "foldersRaw", "")) {
            files.byName["folders.js"] = *raw;
        }
        // One file for each band that received an item; the other digits get none.
        for (const auto& [band, items] : files.bands) {
            files.byName[std::string("band_") + band + ".js"] =
                "ld(" + serialise(OrderedJson(items)) + ");";
        }
        if (const json* raw = typedMember(description, "bandsRaw", "", json::value_t::object,
                                          "expected an object")) {
            for (const auto& [band, text] : raw->items()) {
                // The length test is needed as well as the search, because find() looks for a
                // substring: "AB" occurs in the list of digits and would pass.
                if (band.size() != 1 ||
                    std::string_view("0123456789ABCDEF").find(band) == std::string_view::npos ||
                    !text.is_string()) {
                    reject("bandsRaw", "expected texts named by one upper-case hexadecimal digit");
                }
                // Replaces the text built from the items of that band, or adds a band that no item
                // falls into.
                files.byName["band_" + band + ".js"] = text.get<std::string>();
            }
        }
    } catch (const nlohmann::json::exception& error) {
        // Reached, for example, when a string is not valid UTF-8 and serialise() throws. Errors
        // from reject() are of another type and pass through unchanged.
        throw DescriptionError(std::string("cannot be written as JSON: ") + error.what());
    }

    const std::filesystem::path directory = folder / "default";
    std::filesystem::create_directories(directory);
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // Only files of the format that this run does not write are deleted. If an earlier run
        // left band_A.js and no item falls into A now, it goes, so that old items do not mix with
        // a profile holding other keys. Files written again are simply truncated.
        if (formatFile(name) && !files.byName.contains(name)) {
            std::filesystem::remove(entry.path());
        }
    }
    for (const auto& [name, text] : files.byName) {
        // The first file that cannot be written ends the run with an exception, and the files
        // before it, in order of name, stay in the folder.
        writeFile(directory / name, text);
    }
}

} // namespace makevault
