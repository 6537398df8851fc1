/*
 * Opens an OPVault folder, turns a password into its keys, and decrypts listings, details and
 * attachments with them. open() gives a locked reader; unlock(), or deriveKeys() followed by
 * acceptKeys(), fills m_keys, which the decrypting methods test first. The overview keys open what
 * a listing shows, while the master keys only unwrap an item's own key, which in turn opens its
 * details and attachment contents. File contents are read through readBelow(), so links and size
 * caps are handled in one place. list() reads the band files in parallel, each into its own Band,
 * and joins the results afterwards.
 */
#include "opvault/OpVaultReader.h"

#include "opvault/AttachmentFile.h"
#include "opvault/BlobOpener.h"
#include "opvault/Category.h"
#include "opvault/FolderList.h"
#include "opvault/ItemKey.h"
#include "opvault/ItemRecord.h"
#include "opvault/Opdata01.h"
#include "opvault/Pbkdf2HmacSha512.h"
#include "opvault/ScriptWrapper.h"
#include "vault/FileReader.h"
#include "vault/JsonMember.h"
#include "vault/JsonParser.h"
#include "vault/KeyDerivationControl.h"
#include "vault/Parallel.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <system_error>

namespace opvault {
namespace {

constexpr std::string_view kProfileName = "profile.js";
constexpr std::string_view kFoldersName = "folders.js";
constexpr std::string_view kAttachmentSuffix = ".attachment";
// One band file per digit, band_0.js to band_F.js. The position in this string is also the order
// in which list() joins the bands.
constexpr std::string_view kBandDigits = "0123456789ABCDEF";

enum class ReadFailure { Missing, Link, Unreadable };

// A file below the vault folder, read without following a link on the way to it. A name that is
// not there at all is missing, which a band file or folders.js may be; a link on the way is
// told apart, for the messages; anything else that cannot be read (a folder, a file over the
// cap) is unreadable.
std::expected<std::string, ReadFailure> readBelow(const std::filesystem::path& folder,
                                                  const std::filesystem::path& file,
                                                  std::size_t maxSize) {
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is gone still counts as
    // present and is refused below as a link. Plain status would report it as missing, which
    // callers may pass over silently.
    const auto status = std::filesystem::symlink_status(file, error);
    if (!std::filesystem::exists(status)) {
        return std::unexpected(ReadFailure::Missing);
    }
    auto text = FileReader::readBelow(folder.string(), file.string(), maxSize);
    if (!text) {
        return std::unexpected(text.error() == FileReader::ReadError::SymbolicLink
                                   ? ReadFailure::Link
                                   : ReadFailure::Unreadable);
    }
    return std::move(*text);
}

// Missing would come out as FileUnreadable here, so both callers sort that case out before they
// ask.
DamageKind damageOf(ReadFailure failure) {
    return failure == ReadFailure::Link ? DamageKind::FileIsLink : DamageKind::FileUnreadable;
}

// The span points into the text without copying it, so the text must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A member that is not found gives an empty string, so callers cannot tell it from one that is
// present but empty.
std::string stringOrEmpty(const nlohmann::json& object, std::string_view name) {
    const std::string* value = stringMember(object, name);
    return value != nullptr ? *value : std::string();
}

// The overview's title, summary, websites and tags; members of another type are passed over.
void readOverview(const nlohmann::json& overview, Item& item) {
    item.title = stringOrEmpty(overview, "title");
    item.summary = stringOrEmpty(overview, "ainfo");
    if (const nlohmann::json* urls = arrayMember(overview, "URLs")) {
        // An entry without a string "u" is skipped, while one that only lacks "l" is kept with an
        // empty label.
        for (const nlohmann::json& entry : *urls) {
            if (const std::string* url = stringMember(entry, "u")) {
                item.websites.push_back({*url, stringOrEmpty(entry, "l")});
            }
        }
    }
    // The overview's own "url" wins. Without it the first website kept above stands in: if the
    // first of two entries has no "u", that is the second entry's address.
    item.location = stringOrEmpty(overview, "url");
    if (item.location.empty() && !item.websites.empty()) {
        item.location = item.websites.front().url;
    }
    if (const nlohmann::json* tags = arrayMember(overview, "tags")) {
        for (const nlohmann::json& tag : *tags) {
            if (tag.is_string()) {
                item.tags.push_back(tag.get<std::string>());
            }
        }
    }
}

std::optional<nlohmann::json> parseObject(std::span<const std::uint8_t> bytes) {
    auto object = JsonParser::parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // Valid JSON that is not an object, such as [1], is refused too, because callers look members
    // up by name.
    if (!object || !object->is_object()) {
        return std::nullopt;
    }
    return object;
}

} // namespace

bool OpVaultReader::recognises(const std::filesystem::path& folder) {
    std::error_code error;
    // A path with a trailing separator has an empty last component: for "a/x.opvault/" filename()
    // is empty, and the parent path's filename gives "x.opvault".
    const auto name =
        folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
    // The profile is only looked for here: a link in its place is refused when it is read.
    return name.string().ends_with(".opvault") && std::filesystem::is_directory(folder, error) &&
           std::filesystem::exists(
               std::filesystem::symlink_status(folder / kProfileFolder / kProfileName, error));
}

std::expected<OpVaultReader, OpVaultReader::OpenError>
OpVaultReader::open(const std::filesystem::path& folder) {
    if (!recognises(folder)) {
        return std::unexpected(OpenError::NotOpVault);
    }
    const auto text = readBelow(folder, folder / kProfileFolder / kProfileName, kProfileMaxSize);
    if (!text) {
        // recognises() has already turned away a folder without a profile, so Missing can only
        // mean that the file went away in between; it counts as unreadable.
        return std::unexpected(text.error() == ReadFailure::Link ? OpenError::ProfileIsLink
                                                                 : OpenError::ProfileUnreadable);
    }
    auto profile = Profile::parse(*text);
    if (!profile) {
        return std::unexpected(OpenError::ProfileDamaged);
    }
    // m_keys is still empty, so the new reader starts out locked.
    return OpVaultReader(folder, std::move(*profile));
}

OpVaultReader::OpVaultReader(std::filesystem::path folder, Profile profile)
    : m_folder(std::move(folder)), m_profile(std::move(profile)) {}

std::filesystem::path OpVaultReader::profileFile(std::string_view name) const {
    return m_folder / kProfileFolder / name;
}

// PBKDF2 turns the password into one key pair, that pair opens the profile's two key blobs, and a
// digest of each blob's plaintext gives the master and overview pairs. It touches no reader state,
// only its arguments.
std::expected<SecretBytes, OpVaultReader::UnlockError>
OpVaultReader::deriveKeys(const Profile& profile, std::string_view password,
                          KeyDerivationControl* control) {
    SecretBytes derivedBytes(2 * KeyPair::kHalfSize, 0);
    if (!pbkdf2HmacSha512(bytesOf(password), profile.salt, profile.iterations, derivedBytes,
                          control)) {
        // A failed derivation does not say why, so the control's flag tells a stop from a profile
        // the derivation cannot work with. Without a control there is no flag, and a failure is
        // always damage.
        if (control != nullptr && control->cancelled.load()) {
            return std::unexpected(UnlockError::Cancelled);
        }
        return std::unexpected(UnlockError::ProfileDamaged);
    }
    // The result needs no check, because the buffer was made exactly two halves long.
    const KeyPair derived = *KeyPair::split(derivedBytes);

    const auto masterMaterial = Opdata01::open(profile.masterKey, derived);
    // This MAC is the test of the password. Other errors mean that the blob itself is malformed,
    // which no other password would cure.
    if (!masterMaterial) {
        return std::unexpected(masterMaterial.error() == Opdata01::Error::MacMismatch
                                   ? UnlockError::WrongPassword
                                   : UnlockError::ProfileDamaged);
    }
    // The same derived pair has just passed the master blob's MAC, so the password is right and a
    // failure here must lie in the profile.
    const auto overviewMaterial = Opdata01::open(profile.overviewKey, derived);
    if (!overviewMaterial) {
        return std::unexpected(UnlockError::ProfileDamaged);
    }
    const KeyPair master = KeyPair::fromDigestOf(*masterMaterial);
    const KeyPair overview = KeyPair::fromDigestOf(*overviewMaterial);
    SecretBytes keys;
    // With the full size reserved, the inserts below do not reallocate and move key bytes about.
    keys.reserve(kUnlockedKeysSize);
    // acceptKeys() relies on this order: bytes 0 to 31 are the master encryption key, 32 to 63 the
    // master MAC key, 64 to 95 and 96 to 127 the same for the overview.
    for (const SecretBytes* half : {&master.encryption, &master.authentication,
                                    &overview.encryption, &overview.authentication}) {
        keys.insert(keys.end(), half->begin(), half->end());
    }
    return keys;
}

// The size is the only thing checked, and it is what lets both splits be used unchecked. Refused
// keys leave the ones already held in place; accepted keys replace them.
bool OpVaultReader::acceptKeys(std::span<const std::uint8_t> keys) {
    if (keys.size() != kUnlockedKeysSize) {
        return false;
    }
    m_keys.emplace(Keys{*KeyPair::split(keys.first(2 * KeyPair::kHalfSize)),
                        *KeyPair::split(keys.subspan(2 * KeyPair::kHalfSize))});
    return true;
}

std::expected<void, OpVaultReader::UnlockError>
OpVaultReader::unlock(std::string_view password, KeyDerivationControl* control) {
    // Earlier keys go first, so a wrong password or a cancelled derivation leaves the reader
    // locked, even if it was unlocked before.
    lock();
    const auto keys = deriveKeys(m_profile, password, control);
    if (!keys) {
        return std::unexpected(keys.error());
    }
    // The result can be ignored: deriveKeys() returns four halves on success, exactly the size
    // that is accepted.
    acceptKeys(*keys);
    return {};
}

void OpVaultReader::lock() {
    m_keys.reset();
}

// Fills one band from one file. It runs on several threads at once, so it changes nothing but the
// opener and the band passed to it. A file that fails as a whole is one damage entry under its
// file name; a failing item is one entry under its identifier, and the loop goes on.
void OpVaultReader::listBand(char digit, BlobOpener& overview, const std::set<std::string>& folders,
                             Band& band) const {
    const std::string name = std::string("band_") + digit + ".js";
    const auto text = readBelow(m_folder, profileFile(name), FileReader::kDefaultMaxSize);
    if (!text) {
        if (text.error() != ReadFailure::Missing) {
            band.damaged.push_back({name, damageOf(text.error())});
        }
        return;
    }
    // A band file is a script with JSON between a fixed opening and closing; only the part in
    // between goes to the parser.
    const auto json =
        ScriptWrapper::unwrap(*text, ScriptWrapper::kBandOpening, ScriptWrapper::kBandClosing);
    const auto object = json ? JsonParser::parse(*json) : std::nullopt;
    if (!object || !object->is_object()) {
        band.damaged.push_back({name, DamageKind::FileDamaged});
        return;
    }

    // The JSON library keeps object members sorted by key, so items come in identifier order
    // whatever their order in the file.
    for (const auto& [uuid, entry] : object->items()) {
        if (const std::string* category = stringMember(entry, "category");
            category != nullptr && *category == Category::kTombstone) {
            continue;
        }
        // The HMAC covers the entry and is checked before a record is built from it. Each failing
        // check ends in continue, so a damaged item is reported once and never listed as well.
        if (!ItemRecord::hmacVerifies(entry, overview.mac())) {
            band.damaged.push_back({uuid, DamageKind::ItemDamaged});
            continue;
        }
        auto record = ItemRecord::read(uuid, entry);
        if (!record) {
            band.damaged.push_back({uuid, DamageKind::ItemDamaged});
            continue;
        }
        const auto decrypted = overview.openObject(record->overview);
        if (!decrypted) {
            // The entry itself has passed by now and only its overview blob fails, hence a damage
            // kind of its own.
            band.damaged.push_back({uuid, DamageKind::OverviewDamaged});
            continue;
        }
        Item item;
        item.uuid = std::move(record->uuid);
        item.category = std::move(record->category);
        item.type = Category::typeIdentifier(item.category);
        readOverview(*decrypted, item);
        // A folder identifier that is not among the listed folders is dropped, and the item is
        // listed without a folder instead of pointing to one that callers cannot find.
        if (folders.contains(record->folder)) {
            item.folder = std::move(record->folder);
        }
        item.trashed = record->trashed;
        item.favourite = record->favourite;
        item.created = record->created;
        item.updated = record->updated;
        item.changed = record->changed;
        // The wrapped key and the details stay encrypted in the item, so details() can open them
        // later without reading the band file again.
        item.wrappedKey = std::move(record->wrappedKey);
        item.details = std::move(record->details);
        band.items.push_back(std::move(item));
    }
}

std::optional<Listing> OpVaultReader::list() const {
    if (!m_keys) {
        return std::nullopt;
    }
    Listing listing;
    const auto foldersText =
        readBelow(m_folder, profileFile(kFoldersName), FileReader::kDefaultMaxSize);
    // The folders must be read before the bands, because listBand() checks each item's folder
    // against them.
    if (foldersText) {
        BlobOpener overview(m_keys->overview);
        if (!FolderList::read(*foldersText, overview, listing.folders, listing.damaged)) {
            listing.damaged.push_back({std::string(kFoldersName), DamageKind::FileDamaged});
        }
    } else if (foldersText.error() != ReadFailure::Missing) {
        listing.damaged.push_back({std::string(kFoldersName), damageOf(foldersText.error())});
    }
    std::set<std::string> folders;
    for (const Folder& folder : listing.folders) {
        folders.insert(folder.uuid);
    }

    // The band files are independent: a few parts take them in turn, each with a blob opener of
    // its own, and their results are joined in band order, so that the listing is the same
    // however many parts ran.
    std::array<Band, kBandDigits.size()> bands;
    const std::size_t parts = std::min(Parallel::parts(), bands.size());
    Parallel::run(parts, [&](std::size_t part) {
        BlobOpener overview(m_keys->overview);
        // Each part strides through the bands: with 4 parts, part 1 takes bands 1, 5, 9 and D. No
        // two parts write to the same element, so the array needs no lock.
        for (std::size_t b = part; b < bands.size(); b += parts) {
            listBand(kBandDigits[b], overview, folders, bands[b]);
        }
    });

    // An identifier in two band files is damage: the first listed keeps it.
    std::set<std::string> seen;
    for (Band& band : bands) {
        std::ranges::move(band.damaged, std::back_inserter(listing.damaged));
        for (Item& item : band.items) {
            // Only items that decrypted enter the set. If an identifier is damaged in one band and
            // good in a later one, it is reported as damaged and the good one is still listed.
            if (seen.insert(item.uuid).second) {
                listing.items.push_back(std::move(item));
            } else {
                listing.damaged.push_back({item.uuid, DamageKind::ItemDamaged});
            }
        }
    }
    return listing;
}

// Works from the item alone, in two layers: the master pair unwraps the item's key, and that key
// opens the details. The error tells which layer failed.
std::expected<nlohmann::json, OpVaultReader::ItemError>
OpVaultReader::details(const Item& item) const {
    if (!m_keys) {
        return std::unexpected(ItemError::Locked);
    }
    const auto itemKey = ItemKey::unwrap(item.wrappedKey, m_keys->master);
    if (!itemKey) {
        return std::unexpected(ItemError::KeyDamaged);
    }
    const auto plaintext = Opdata01::open(item.details, *itemKey);
    if (!plaintext) {
        return std::unexpected(ItemError::DetailsDamaged);
    }
    auto details = parseObject(*plaintext);
    if (!details) {
        return std::unexpected(ItemError::DetailsDamaged);
    }
    return std::move(*details);
}

// Finds the item's attachment files by name and decrypts only their overviews. That takes the
// overview keys and not the item's key, so an item with a damaged key can still have its
// attachments listed.
std::expected<AttachmentListing, OpVaultReader::ItemError>
OpVaultReader::attachments(const Item& item) const {
    if (!m_keys) {
        return std::unexpected(ItemError::Locked);
    }
    const std::string prefix = item.uuid + "_";
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_folder / kProfileFolder, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // The exact length comes first, so that the 32 characters after the prefix are all that
        // lies between it and the suffix. For an item identifier of 32 characters that makes 32 +
        // 1 + 32 + 11 = 76.
        if (name.size() == prefix.size() + 32 + kAttachmentSuffix.size() &&
            name.starts_with(prefix) && name.ends_with(kAttachmentSuffix) &&
            isIdentifier(std::string_view(name).substr(prefix.size(), 32))) {
            names.push_back(name);
        }
    }
    // A directory is walked in no particular order; sorting keeps the listing the same from call
    // to call.
    std::ranges::sort(names);

    AttachmentListing listing;
    BlobOpener overview(m_keys->overview);
    for (const std::string& name : names) {
        const std::string uuid = name.substr(prefix.size(), 32);
        const auto bytes = readBelow(m_folder, profileFile(name), FileReader::kDefaultMaxSize);
        // TooShort only fills the place of a file that could not be read. Its value is not looked
        // at: the damage kind below is chosen from the read error in bytes.
        const auto file = bytes ? AttachmentFile::parse(bytesOf(*bytes))
                                : std::unexpected(AttachmentFile::Error::TooShort);
        // The identifiers inside the file must agree with its name, so a file renamed to another
        // item or attachment is reported as damaged rather than listed there.
        const auto decrypted = file && file->itemUuid == item.uuid && file->uuid == uuid
                                   ? overview.openObject(file->overview)
                                   : std::nullopt;
        if (!decrypted) {
            const bool link = !bytes && bytes.error() == ReadFailure::Link;
            listing.damaged.push_back(
                {uuid, link ? DamageKind::AttachmentIsLink : DamageKind::AttachmentDamaged});
            continue;
        }
        Attachment attachment;
        attachment.uuid = uuid;
        attachment.fileName = stringOrEmpty(*decrypted, "filename");
        // The length in the blob's header is that of the plaintext, so the size is known without
        // decrypting the contents.
        attachment.size = Opdata01::split(file->contents)->length;
        attachment.created = file->createdAt;
        attachment.updated = file->updatedAt;
        attachment.file = name;
        listing.attachments.push_back(std::move(attachment));
    }
    return listing;
}

// Reads the file afresh and repeats the identifier checks, since it may have changed after
// attachments() listed it.
std::expected<SecretBytes, OpVaultReader::ItemError>
OpVaultReader::attachmentContents(const Item& item, const Attachment& attachment) const {
    if (!m_keys) {
        return std::unexpected(ItemError::Locked);
    }
    // The name must be exactly the one its identifiers make up. An attachment of another item, or
    // a name with a path in it, is refused before the disk is touched.
    if (attachment.file != item.uuid + "_" + attachment.uuid + std::string(kAttachmentSuffix)) {
        return std::unexpected(ItemError::AttachmentDamaged);
    }
    const auto bytes =
        readBelow(m_folder, profileFile(attachment.file), FileReader::kDefaultMaxSize);
    // Unlike in attachments(), a link is not told apart here: it is reported like a missing or
    // oversized file.
    if (!bytes) {
        return std::unexpected(ItemError::AttachmentUnreadable);
    }
    const auto file = AttachmentFile::parse(bytesOf(*bytes));
    if (!file || file->itemUuid != item.uuid || file->uuid != attachment.uuid) {
        return std::unexpected(ItemError::AttachmentDamaged);
    }
    // The contents are sealed under the item's own key, not the overview keys that opened the
    // attachment's name.
    const auto itemKey = ItemKey::unwrap(item.wrappedKey, m_keys->master);
    if (!itemKey) {
        return std::unexpected(ItemError::KeyDamaged);
    }
    auto contents = Opdata01::open(file->contents, *itemKey);
    if (!contents) {
        return std::unexpected(ItemError::AttachmentDamaged);
    }
    return std::move(*contents);
}

} // namespace opvault
