/*
 * Keeps a row of the item index in little memory, and reads and decrypts the item's own file on
 * demand. An item either views strings in a source it shares with others or owns a source of its
 * own; ownSource takes it from the first state to the second. Reading is one chain: decrypt calls
 * info, info calls loadContents, and that gets its file from dataPath. The vault is held weakly
 * and supplies both the folder and the key, so it may be gone or locked by the time an item is
 * read. Decrypted details go to the caller and are not kept in the item.
 */
#include "agilekeychain/VaultItem.h"

#include "agilekeychain/Vault.h"
#include "vault/Base64.h"
#include "vault/Crypto.h"
#include "vault/DecryptedItem.h"
#include "vault/FileReader.h"
#include "vault/JsonParser.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

// At Vault::kMaxIndexRows, a million rows, 64 bytes each come to 64 MB of items. This is why a
// string is kept as two 32-bit numbers rather than as a pointer and a size.
static_assert(sizeof(VaultItem) <= 64, "a loaded index holds one VaultItem per row");

namespace {

// The least a row must have, not its exact length: identifier, type, title and URL, in that order.
// The folder and the trash mark come later and may be missing.
constexpr std::size_t kRowLength = 4;

// What the item file keeps unencrypted beside the details: "openContents" holds a favourite's
// position ("faveIndex", a number; the item file repeats it at its top level) and the tags.
void readOpenContents(const nlohmann::json& file, DecryptedItem& item) {
    const auto isPosition = [](const nlohmann::json& object) {
        const auto found = object.find("faveIndex");
        return found != object.end() && found->is_number();
    };
    // Either place is enough to make a favourite, and only the presence of a number counts, so
    // position 0 is one too.
    item.favourite = isPosition(file);
    const auto open = file.find("openContents");
    if (open == file.end() || !open->is_object()) {
        return;
    }
    item.favourite = item.favourite || isPosition(*open);
    const auto tags = open->find("tags");
    if (tags == open->end() || !tags->is_array()) {
        return;
    }
    for (const nlohmann::json& tag : *tags) {
        if (tag.is_string() && !tag.get_ref<const std::string&>().empty()) {
            item.tags.push_back(tag.get<std::string>());
        }
    }
}

} // namespace

// An item that stands alone: it allocates a source for its five strings, the folder identifier
// last and still empty, and m_ownsSource tells the destructor to free it.
VaultItem::VaultItem(Token, std::weak_ptr<Vault> vault, std::string identifier, std::string type,
                     std::string title, std::string urlString)
    : m_source(new OwnSource{{.vault = std::move(vault)},
                             {std::move(identifier), std::move(type), std::move(title),
                              std::move(urlString), std::string()}}),
      m_ownsSource(true) {}

// An item that views a loaded index. It keeps the address of `source`, which must therefore
// outlive it, and stores each string as a place in source.text: one that starts 1,000 bytes in and
// is 32 bytes long becomes offset 1000, length 32.
VaultItem::VaultItem(Token, const SharedSource& source, const RowFields& fields)
    : m_source(&source), m_trashed(fields.trashed) {
    const std::array<std::string_view, kFields> strings{
        fields.identifier, fields.type, fields.title, fields.urlString, fields.folderIdentifier};
    for (std::size_t index = 0; index < kFields; ++index) {
        const std::string_view text = strings[index];
        // Empty strings of a row may be views of nothing at all.
        const auto offset = text.empty() ? 0 : text.data() - source.text;
        // A negative or too large value would be cut to 32 bits and point at other bytes of the
        // text. cmp_greater compares the signed offset with the unsigned limit by value.
        if (offset < 0 || std::cmp_greater(offset, std::numeric_limits<std::uint32_t>::max()) ||
            text.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("an item's string lies beyond 4 GiB of its index text");
        }
        m_offsets[index] = static_cast<std::uint32_t>(offset);
        m_lengths[index] = static_cast<std::uint32_t>(text.size());
    }
}

VaultItem::~VaultItem() {
    if (m_ownsSource) {
        // The cast is needed: SharedSource has no virtual destructor, so the object must be
        // deleted as the type it was made as.
        delete static_cast<const OwnSource*>(m_source);
    }
}

// Gives the item strings it may change without touching the shared text. The first call copies the
// vault reference and all fields; later calls return the same source.
VaultItem::OwnSource& VaultItem::ownSource() {
    if (!m_ownsSource) {
        auto own = std::make_unique<OwnSource>();
        own->vault = m_source->vault;
        for (std::size_t index = 0; index < kFields; ++index) {
            own->strings[index] = field(static_cast<Field>(index));
        }
        // Switches over only after the copying, because field() still reads the old source. If a
        // copy throws before this, the unique_ptr frees the new source and the item is unchanged.
        m_source = own.release();
        m_ownsSource = true;
    }
    // Made by this item, as a mutable object.
    return *const_cast<OwnSource*>(static_cast<const OwnSource*>(m_source));
}

// The identifier names a file inside the main directory; it must not reach out of it.
bool VaultItem::usableIdentifier(std::string_view identifier) {
    // A loop rather than find_first_of, which looks each byte up in the set through memchr.
    return !identifier.empty() && identifier != "." && identifier != ".." &&
           std::ranges::none_of(identifier, [](char byte) { return byte == '/' || byte == '\0'; });
}

std::expected<std::shared_ptr<VaultItem>, VaultItem::VaultItemError::LoadContentError>
VaultItem::initWithVault(std::weak_ptr<Vault> vault, nlohmann::json array) {
    if (!array.is_array() || array.size() < kRowLength) {
        return std::unexpected(VaultItemError::LoadContentError::InvalidFile);
    }
    // The array came in by value, so its strings can be moved out instead of copied. All checks
    // that can refuse the row are done before the first move.
    auto& row = array.get_ref<nlohmann::json::array_t&>();
    for (std::size_t index = 0; index < kRowLength; ++index) {
        if (!row[index].is_string()) {
            return std::unexpected(VaultItemError::LoadContentError::InvalidFile);
        }
    }
    if (!usableIdentifier(row[0].get_ref<const std::string&>())) {
        return std::unexpected(VaultItemError::LoadContentError::InvalidFile);
    }
    // Element 7 is "Y" for an item in the trash.
    constexpr std::size_t trashedElement = 7;
    // Takes a row of at least eight elements. A shorter row, another type or a lower-case "y"
    // means the item is not in the trash.
    const bool trashed = row.size() > trashedElement && row[trashedElement].is_string() &&
                         row[trashedElement].get_ref<const std::string&>() == "Y";
    auto item = std::make_shared<VaultItem>(
        Token{}, std::move(vault), std::move(row[0].get_ref<std::string&>()),
        std::move(row[1].get_ref<std::string&>()), std::move(row[2].get_ref<std::string&>()),
        std::move(row[3].get_ref<std::string&>()));
    if (constexpr std::size_t folderElement = 5;
        row.size() > folderElement && row[folderElement].is_string()) {
        item->setFolderIdentifier(std::move(row[folderElement].get_ref<std::string&>()));
    }
    item->setTrashed(trashed);
    return item;
}

// For a vault at /v and the identifier AB12 this gives /v/data/default/AB12.1password; without a
// vault it is empty.
std::string VaultItem::dataPath() const {
    const auto owner = vault();
    if (!owner) {
        return {};
    }
    std::string path = owner->mainDirectoryPath();
    path += '/';
    path += identifier();
    path += ".1password";
    return path;
}

std::expected<nlohmann::json, VaultItem::VaultItemError::LoadContentError>
VaultItem::loadContents() const {
    // Nothing below the vault folder is followed through a link.
    const auto owner = vault();
    // Holding `owner` keeps the vault alive during the call, so dataPath, which looks the vault up
    // again, finds it as well.
    const auto text = FileReader::readBelow(owner ? owner->path() : std::string(), dataPath());
    if (!text) {
        return std::unexpected(text.error() == FileReader::ReadError::SymbolicLink
                                   ? VaultItemError::LoadContentError::FileIsLink
                                   : VaultItemError::LoadContentError::FailLoadFile);
    }
    auto contents = JsonParser::parse(*text);
    // info looks up and adds members by name, and nlohmann throws when a name is used to add to an
    // array or a string.
    if (!contents || !contents->is_object()) {
        return std::unexpected(VaultItemError::LoadContentError::InvalidFile);
    }
    return std::move(*contents);
}

std::expected<nlohmann::json, VaultItem::InfoError> VaultItem::info() const {
    // Without its vault the item has no key to decrypt with, and no place to read from.
    const auto owner = vault();
    if (!owner) {
        return std::unexpected(VaultItemError::DecryptError::VaultLocked);
    }

    auto contents = loadContents();
    if (!contents) {
        return std::unexpected(contents.error());
    }
    nlohmann::json info = std::move(*contents);

    const auto encrypted = info.find("encrypted");
    if (encrypted == info.end() || !encrypted->is_string()) {
        return std::unexpected(VaultItemError::LoadContentError::InvalidFile);
    }
    const Bytes blob = Base64::decode(encrypted->get_ref<const std::string&>());
    const auto salted = Crypto::splitSalted(blob);
    if (!salted) {
        return std::unexpected(VaultItemError::LoadContentError::InvalidFile);
    }

    // Only now the vault's state: a damaged item file is reported as such even while locked.
    if (!owner->unlocked() || !owner->encryptionKey()) {
        return std::unexpected(VaultItemError::DecryptError::VaultLocked);
    }
    // The key and IV belong to this item alone: they are derived afresh from the vault key and the
    // salt in the item's blob.
    const KeyAndIV itemKey = Crypto::deriveOpenSSLKey(*owner->encryptionKey(), salted->salt);
    DecryptedBytes plaintext = Crypto::decryptAES(itemKey.key, salted->ciphertext, itemKey.iv);

    std::optional<nlohmann::json> payload;
    // Bad padding leaves `payload` empty and so ends in the same InvalidFile as plaintext that is
    // not a JSON object. A vault key that does not fit the item is reported that way too.
    if (plaintext.paddingVerified) {
        payload = JsonParser::parse(std::string_view(
            reinterpret_cast<const char*>(plaintext.bytes.data()), plaintext.bytes.size()));
    }
    if (!payload || !payload->is_object()) {
        return std::unexpected(VaultItemError::LoadContentError::InvalidFile);
    }

    // Replaces any "decrypted" member the file itself had, so what callers find there did come
    // from the decryption.
    info["decrypted"] = std::move(*payload);
    return info;
}

// Null once the vault is gone.
std::shared_ptr<VaultReader> VaultItem::reader() const {
    return vault();
}

std::expected<DecryptedItem, ItemReadError> VaultItem::decrypt() const {
    auto read = info();
    if (!read) {
        // The error is one of two types: load errors are told apart here, and a DecryptError is
        // reported as Locked further down.
        if (const auto* failed = std::get_if<VaultItemError::LoadContentError>(&read.error())) {
            switch (*failed) {
            case VaultItemError::LoadContentError::FailLoadFile:
                return std::unexpected(ItemReadError::Unreadable);
            case VaultItemError::LoadContentError::FileIsLink:
                return std::unexpected(ItemReadError::IsLink);
            case VaultItemError::LoadContentError::InvalidFile:
                break;
            }
            return std::unexpected(ItemReadError::Damaged);
        }
        return std::unexpected(ItemReadError::Locked);
    }
    const auto decrypted = read->find("decrypted");
    if (decrypted == read->end() || !decrypted->is_object()) {
        return std::unexpected(ItemReadError::Damaged);
    }
    DecryptedItem item;
    // Moved out, not copied: the caller is the only holder of the secrets.
    item.details = std::move(*decrypted);
    const auto seconds = [&](const char* name) -> std::optional<std::int64_t> {
        const auto found = read->find(name);
        if (found == read->end() || !found->is_number()) {
            return std::nullopt;
        }
        // Seconds from a file: anything beyond a few million years is no time at all.
        const double value = found->get<double>();
        // Negating the range also refuses NaN, which fails both comparisons. Within it the cast
        // fits 64 bits and drops the fraction: 1700000000.9 becomes 1700000000.
        if (!(value > -1e15 && value < 1e15)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    };
    if (const auto location = read->find("location");
        location != read->end() && location->is_string()) {
        item.location = location->get<std::string>();
    }
    item.createdAt = seconds("createdAt");
    item.updatedAt = seconds("updatedAt");
    // Comes from the item file, not from the index's mark in m_trashed, so the two can differ.
    if (const auto trashed = read->find("trashed");
        trashed != read->end() && trashed->is_boolean()) {
        item.trashed = trashed->get<bool>();
    }
    readOpenContents(*read, item);
    return item;
}
