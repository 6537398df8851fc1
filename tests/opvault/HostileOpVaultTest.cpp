// OPVault folders that damage, tampering and odd writers could leave: a MAC failing at each level,
// blobs and files cut short, lengths past the end, huge counts, values of the wrong type, loops of
// folders and links below the vault folder. A failing masterKey is a wrong password; every later
// failure is damage, reported for its own item, folder, file or attachment while the rest reads.

#include "opvault/OpVaultReader.h"
#include "tests/opvault/OpVaultFolder.h"
#include "tools/make-vault/WriterCrypto.h"
#include "vault/Base64.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using opvault::DamageKind;
using opvault::OpVaultReader;

constexpr const char* kPassword = "hostile";
// The first character of an item identifier picks its band file, so item A is in band_A.js and
// item B in band_B.js. Damaging one file therefore leaves the other item readable. The folder is
// kept in folders.js instead.
const std::string kFolder = "F0000000000000000000000000000001";
const std::string kItemA = "A0000000000000000000000000000001";
const std::string kItemB = "B0000000000000000000000000000001";
const std::string kAttachment = "E0000000000000000000000000000001";
const std::string kAttachmentFile = kItemA + "_" + kAttachment + ".attachment";

// --- Outcomes as words, so that a row states what it expects and a failure shows what came.

std::string label(const std::string& where) {
    // Known identifiers shrink to one letter; other text, such as band_B.js or an identifier a
    // case has changed, passes through unchanged.
    static const std::map<std::string, std::string> labels{
        {kFolder, "F"}, {kItemA, "A"}, {kItemB, "B"}, {kAttachment, "N"}};
    const auto found = labels.find(where);
    return found != labels.end() ? found->second : where;
}

// Turns an error into the word used in the expected lists. The switches here and in the overloads
// below have no default, so a compiler can warn when an enumerator is missing.
std::string name(OpVaultReader::OpenError error) {
    switch (error) {
    case OpVaultReader::OpenError::NotOpVault:
        return "NotOpVault";
    case OpVaultReader::OpenError::ProfileUnreadable:
        return "ProfileUnreadable";
    case OpVaultReader::OpenError::ProfileIsLink:
        return "ProfileIsLink";
    case OpVaultReader::OpenError::ProfileDamaged:
        return "ProfileDamaged";
    }
    return "?";
}

std::string name(OpVaultReader::UnlockError error) {
    switch (error) {
    case OpVaultReader::UnlockError::WrongPassword:
        return "WrongPassword";
    case OpVaultReader::UnlockError::Cancelled:
        return "Cancelled";
    case OpVaultReader::UnlockError::ProfileDamaged:
        return "ProfileDamaged";
    }
    return "?";
}

std::string name(OpVaultReader::ItemError error) {
    switch (error) {
    case OpVaultReader::ItemError::Locked:
        return "Locked";
    case OpVaultReader::ItemError::KeyDamaged:
        return "KeyDamaged";
    case OpVaultReader::ItemError::DetailsDamaged:
        return "DetailsDamaged";
    case OpVaultReader::ItemError::AttachmentUnreadable:
        return "AttachmentUnreadable";
    case OpVaultReader::ItemError::AttachmentDamaged:
        return "AttachmentDamaged";
    }
    return "?";
}

std::string name(DamageKind kind) {
    switch (kind) {
    case DamageKind::FileUnreadable:
        return "FileUnreadable";
    case DamageKind::FileIsLink:
        return "FileIsLink";
    case DamageKind::FileDamaged:
        return "FileDamaged";
    case DamageKind::ItemDamaged:
        return "ItemDamaged";
    case DamageKind::OverviewDamaged:
        return "OverviewDamaged";
    case DamageKind::FolderDamaged:
        return "FolderDamaged";
    case DamageKind::FolderParentInvalid:
        return "FolderParentInvalid";
    case DamageKind::AttachmentDamaged:
        return "AttachmentDamaged";
    case DamageKind::AttachmentIsLink:
        return "AttachmentIsLink";
    }
    return "?";
}

// Opens, unlocks, lists, and decrypts every item's details and attachments, noting each failure
// and where each item is filed.
std::vector<std::string> outcome(const OpVaultFolder& folder, const std::string& password) {
    // The events come in a fixed order that the expected lists must follow: first the damage found
    // while listing, then for each item its own line, a details failure, damaged attachments and
    // listed attachments. Failing to open, unlock or list ends the run with that single event.
    auto reader = OpVaultReader::open(folder.path());
    if (!reader) {
        return {"open " + name(reader.error())};
    }
    if (const auto unlocked = reader->unlock(password, nullptr); !unlocked) {
        return {"unlock " + name(unlocked.error())};
    }
    const auto listing = reader->list();
    if (!listing) {
        return {"list failed"};
    }
    std::vector<std::string> events;
    for (const opvault::Damage& damage : listing->damaged) {
        events.push_back("damaged " + name(damage.kind) + " " + label(damage.where));
    }
    for (const opvault::Item& item : listing->items) {
        // An item with no folder gets no "in" part, which is how the lists show that item A lost
        // its folder.
        events.push_back("item " + label(item.uuid) +
                         (item.folder.empty() ? "" : " in " + label(item.folder)));
        // Only a failure is noted, so details that decrypt leave no event.
        if (const auto details = reader->details(item); !details) {
            events.push_back("details " + label(item.uuid) + " " + name(details.error()));
        }
        const auto attachments = reader->attachments(item);
        if (!attachments) {
            events.push_back("attachments " + label(item.uuid) + " " + name(attachments.error()));
            continue;
        }
        for (const opvault::Damage& damage : attachments->damaged) {
            events.push_back("damaged " + name(damage.kind) + " " + label(damage.where));
        }
        for (const opvault::Attachment& attachment : attachments->attachments) {
            // The event ends in the contents as text or in the error: the same attachment gives "N
            // n.txt data" when it decrypts and "N n.txt KeyDamaged" when the item's key fails.
            const auto contents = reader->attachmentContents(item, attachment);
            events.push_back("attachment " + label(attachment.uuid) + " " + attachment.fileName +
                             " " +
                             (contents ? std::string(contents->begin(), contents->end())
                                       : name(contents.error())));
        }
    }
    return events;
}

// The sound vault that every case starts from. The order matters, because cases reach entries by
// index: 0 is the folder, 1 is item A with its attachment, 2 is item B. Item A depends on a folder
// and carries an attachment, while B stands alone and can show that the rest still reads. The low
// iteration count keeps key derivation short.
json baseDescription() {
    return {{"password", kPassword},
            {"iterations", 5},
            {"seed", 99},
            {"items",
             json::array(
                 {{{"type", "system.folder.Regular"}, {"identifier", kFolder}, {"title", "F"}},
                  {{"identifier", kItemA},
                   {"title", "A"},
                   {"folder", kFolder},
                   {"payload", {{"notesPlain", "a"}}},
                   {"attachments",
                    json::array(
                        {{{"identifier", kAttachment}, {"name", "n.txt"}, {"contents", "data"}}})}},
                  {{"identifier", kItemB}, {"title", "B"}, {"payload", {{"notesPlain", "b"}}}}})}};
}

// The outcome of the untouched vault. The folder parent cases also put its three lines after a
// damage line, so a change here reaches them as well.
const std::vector<std::string> kClean{"item A in F", "attachment N n.txt data", "item B"};

// --- Surgery on written files.

std::string profileJson(const OpVaultFolder& folder) {
    // The prefix is 12 characters and the semicolon 1, hence 13. For "var profile={};" with 15
    // characters this takes 2 from position 12, which is "{}". The file must end right at the
    // semicolon, or part of the wrapper stays in the JSON text.
    const std::string text = folder.read("profile.js");
    return text.substr(12, text.size() - 13); // "var profile=" ... ";"
}

// Parses the profile, lets the caller change it and writes it back in its wrapper. The result is
// well-formed JSON again, so a failure comes from the changed value and not from broken syntax.
void rewriteProfile(const OpVaultFolder& folder, const std::function<void(json&)>& change) {
    json profile = json::parse(profileJson(folder));
    change(profile);
    folder.write("profile.js", "var profile=" + profile.dump() + ";");
}

// Rewrites the Base64 blob of a profile member through `change`.
void rewriteProfileBlob(const OpVaultFolder& folder, const std::string& member,
                        const std::function<void(Bytes&)>& change) {
    rewriteProfile(folder, [&](json& profile) {
        // The member must already hold a string: indexing a missing one creates a null, and get()
        // then throws.
        Bytes blob = Base64::decode(profile[member].get<std::string>());
        // The MAC inside the blob is not recomputed. The cases expect the failure from open(), so
        // the blob's structure has to be refused before a password is tried; a masterKey that
        // failed only at its MAC would give WrongPassword instead.
        change(blob);
        profile[member] = makevault::WriterCrypto::base64(blob, false);
    });
}

// A size beyond the end leaves the file whole, since substr() stops there, so a cut must be
// smaller than the file to have an effect.
void truncate(const OpVaultFolder& folder, const std::string& name, std::size_t size) {
    folder.write(name, folder.read(name).substr(0, size));
}

// Changes one byte and keeps the file's length. at() throws for a position past the end, so a
// wrong offset cannot pass unnoticed.
void setByte(const OpVaultFolder& folder, const std::string& name, std::size_t at, char value) {
    std::string text = folder.read(name);
    text.at(at) = value;
    folder.write(name, text);
}

// Replaces a file by a link to a copy of it outside the vault folder.
void linkOut(const OpVaultFolder& folder, const std::string& name) {
    // The copy goes beside the vault folder and must be made before the original is removed. Its
    // bytes are unchanged, so the link leads to the same content and a refusal comes from its
    // being a link.
    const auto copy = folder.path().parent_path() / ("outside-" + name);
    std::filesystem::copy_file(folder.file(name), copy);
    std::filesystem::remove(folder.file(name));
    std::filesystem::create_symlink(copy, folder.file(name));
}

// Returns a reference into the description, so that assigning to the result changes the vault to
// be written.
json& item(json& description, std::size_t index) {
    return description["items"][index];
}

// One row of the table. Designated initialisers must keep the order of declaration, which is why
// password comes after expected in a row.
struct HostileCase {
    std::string name;
    // Changes the description before the vault is written, so the writer itself produces the odd
    // file. Does nothing unless a row sets it.
    std::function<void(json&)> describe = [](json&) {
    };
    // Edits the files after they are written, for damage to bytes already on disk.
    std::function<void(const OpVaultFolder&)> damage = [](const OpVaultFolder&) {
    };
    std::vector<std::string> expected;
    // Used to unlock only. The vault is written with kPassword from the description, so a
    // different value here makes a wrong password.
    std::string password = kPassword;
};

// Builds the table of cases. The MAC rows show how far each failure reaches. A broken item
// overview drops the item, attachment and all. A broken item key keeps the item listed but fails
// both its details and its attachment contents, as both depend on that key. Broken details leave
// the attachment readable. A broken folder overview costs item A only its folder, so its line
// becomes "item A" without "in F".
std::vector<HostileCase> hostileCases() {
    // A tombstone (category 099) and a smart folder used as a container are passed over without a
    // damage event. The band_C.js copy of band_A.js reports item A once and still lists it once.
    // The iteration count 1099511627776 is 2 to the power 40, whose low 32 bits are all zero, so a
    // 32-bit copy of it would be 0. In the wrapper row, band_D.js is an empty but proper band, and
    // so only band_C.js is reported.
    return {
        {.name = "Clean", .expected = kClean},
        {.name = "WrongPassword", .expected = {"unlock WrongPassword"}, .password = "hostile!"},
        // MAC failures, level by level.
        {.name = "MasterKeyMacIsAWrongPassword",
         .describe = [](json& d) { d["damage"] = {"masterKey"}; },
         .expected = {"unlock WrongPassword"}},
        {.name = "OverviewKeyMacIsDamage",
         .describe = [](json& d) { d["damage"] = {"overviewKey"}; },
         .expected = {"unlock ProfileDamaged"}},
        {.name = "ItemOverviewMac",
         .describe = [](json& d) { item(d, 1)["damage"] = {"o"}; },
         .expected = {"damaged OverviewDamaged A", "item B"}},
        {.name = "ItemKeyMac",
         .describe = [](json& d) { item(d, 1)["damage"] = {"k"}; },
         .expected = {"item A in F", "details A KeyDamaged", "attachment N n.txt KeyDamaged",
                      "item B"}},
        {.name = "ItemDetailsMac",
         .describe = [](json& d) { item(d, 1)["damage"] = {"d"}; },
         .expected = {"item A in F", "details A DetailsDamaged", "attachment N n.txt data",
                      "item B"}},
        {.name = "ItemHmac",
         .describe = [](json& d) { item(d, 1)["damage"] = {"hmac"}; },
         .expected = {"damaged ItemDamaged A", "item B"}},
        {.name = "FolderOverviewMac",
         .describe = [](json& d) { item(d, 0)["damage"] = {"overview"}; },
         .expected = {"damaged FolderDamaged F", "item A", "attachment N n.txt data", "item B"}},
        {.name = "AttachmentContentsMac",
         .describe = [](json& d) { item(d, 1)["attachments"][0]["damage"] = {"contents"}; },
         .expected = {"item A in F", "attachment N n.txt AttachmentDamaged", "item B"}},
        {.name = "AttachmentOverviewMac",
         .describe = [](json& d) { item(d, 1)["attachments"][0]["damage"] = {"overview"}; },
         .expected = {"item A in F", "damaged AttachmentDamaged N", "item B"}},
        // Blobs and files cut short, lengths past the end.
        {.name = "ProfileCutShort",
         .damage = [](const OpVaultFolder& f) { truncate(f, "profile.js", 200); },
         .expected = {"open ProfileDamaged"}},
        {.name = "MasterKeyCutShort",
         .damage =
             [](const OpVaultFolder& f) {
                 // The fixed parts of a blob take 64 bytes: 8 of magic, 8 of length, 16 of IV and
                 // 32 of MAC. At 63 bytes not even those fit.
                 rewriteProfileBlob(f, "masterKey", [](Bytes& blob) { blob.resize(63); });
             },
         .expected = {"open ProfileDamaged"}},
        {.name = "MasterKeyLengthPastTheEnd",
         .damage =
             [](const OpVaultFolder& f) {
                 // Bytes 8 to 15 hold the plaintext length. All ones make it 2^64 - 1, so adding
                 // even 1 to it in 64 bits wraps round to 0.
                 rewriteProfileBlob(f, "masterKey", [](Bytes& blob) {
                     std::fill(blob.begin() + 8, blob.begin() + 16, std::uint8_t{0xFF});
                 });
             },
         .expected = {"open ProfileDamaged"}},
        {.name = "OverviewKeyNotWholeBlocks",
         .damage =
             [](const OpVaultFolder& f) {
                 // Ciphertext starts at byte 32 (8 + 8 + 16), so a byte inserted at 40 lands
                 // inside it. The MAC stays in the last 32 bytes, and the ciphertext becomes one
                 // byte more than a multiple of 16.
                 rewriteProfileBlob(f, "overviewKey",
                                    [](Bytes& blob) { blob.insert(blob.begin() + 40, 1); });
             },
         .expected = {"open ProfileDamaged"}},
        {.name = "OverviewKeyNotOpdata01",
         .damage =
             [](const OpVaultFolder& f) {
                 // The eighth byte turns "opdata01" into "opdata02".
                 rewriteProfileBlob(f, "overviewKey", [](Bytes& blob) { blob[7] = '2'; });
             },
         .expected = {"open ProfileDamaged"}},
        {.name = "BandFileCutShort",
         .damage = [](const OpVaultFolder& f) { truncate(f, "band_B.js", 100); },
         .expected = {"damaged FileDamaged band_B.js", "item A in F", "attachment N n.txt data"}},
        {.name = "FoldersFileCutShort",
         .damage = [](const OpVaultFolder& f) { truncate(f, "folders.js", 50); },
         .expected = {"damaged FileDamaged folders.js", "item A", "attachment N n.txt data",
                      "item B"}},
        {.name = "BandFileWithoutItsWrapper",
         .describe = [](json& d) { d["bandsRaw"] = {{"C", "{\"x\":1}"}, {"D", "ld({});"}}; },
         .expected = {"damaged FileDamaged band_C.js", "item A in F", "attachment N n.txt data",
                      "item B"}},
        {.name = "AttachmentCutToItsHeader",
         .damage = [](const OpVaultFolder& f) { truncate(f, kAttachmentFile, 10); },
         .expected = {"item A in F", "damaged AttachmentDamaged N", "item B"}},
        {.name = "AttachmentContentsCutShort",
         .damage =
             [](const OpVaultFolder& f) {
                 // The contents blob is the last part of the file, so one missing byte cuts into
                 // it. This shows up when attachments are listed, whereas a wrong MAC shows up
                 // only when the contents are decrypted.
                 truncate(f, kAttachmentFile, f.read(kAttachmentFile).size() - 1);
             },
         .expected = {"item A in F", "damaged AttachmentDamaged N", "item B"}},
        {.name = "AttachmentMetadataLengthPastTheEnd",
         .damage =
             [](const OpVaultFolder& f) {
                 // Bytes 8 and 9 are the little-endian metadata length, raised here to 65535, more
                 // than the file holds.
                 setByte(f, kAttachmentFile, 8, '\xFF');
                 setByte(f, kAttachmentFile, 9, '\xFF');
             },
         .expected = {"item A in F", "damaged AttachmentDamaged N", "item B"}},
        {.name = "AttachmentHugeIconLength",
         .damage =
             [](const OpVaultFolder& f) {
                 // Bytes 12 to 15 are the little-endian icon length, which becomes 4294967295.
                 for (std::size_t at = 12; at < 16; ++at) {
                     setByte(f, kAttachmentFile, at, '\xFF');
                 }
             },
         .expected = {"item A in F", "damaged AttachmentDamaged N", "item B"}},
        {.name = "AttachmentOfAnotherVersion",
         .damage = [](const OpVaultFolder& f) { setByte(f, kAttachmentFile, 7, '\x02'); },
         .expected = {"item A in F", "damaged AttachmentDamaged N", "item B"}},
        {.name = "AttachmentNamingAnotherItem",
         .describe =
             [](json& d) { item(d, 1)["attachments"][0]["metadata"] = {{"itemUUID", kItemB}}; },
         .expected = {"item A in F", "damaged AttachmentDamaged N", "item B"}},
        {.name = "ItemInTwoBandFiles",
         .damage = [](const OpVaultFolder& f) { f.write("band_C.js", f.read("band_A.js")); },
         .expected = {"damaged ItemDamaged A", "item A in F", "attachment N n.txt data", "item B"}},
        // Huge and impossible counts, values of the wrong type.
        {.name = "HugeIterationCount",
         .describe = [](json& d) { d["profile"] = {{"iterations", 1099511627776}}; },
         .expected = {"open ProfileDamaged"}},
        {.name = "NoIterations",
         .describe = [](json& d) { d["profile"] = {{"iterations", 0}}; },
         .expected = {"open ProfileDamaged"}},
        {.name = "IterationsAsText",
         .describe = [](json& d) { d["profile"] = {{"iterations", "5"}}; },
         .expected = {"open ProfileDamaged"}},
        {.name = "ShortSalt",
         .describe = [](json& d) { d["profile"] = {{"salt", "AAAA"}}; },
         .expected = {"open ProfileDamaged"}},
        {.name = "NullHintIsNoHint",
         .describe = [](json& d) { d["passwordHint"] = nullptr; },
         .expected = kClean},
        {.name = "ItemMemberOfAnUncoveredType",
         .describe = [](json& d) { item(d, 1)["members"] = {{"extra", {{"a", 1}}}}; },
         .expected = {"damaged ItemDamaged A", "item B"}},
        {.name = "ItemTrashedAsText",
         .describe = [](json& d) { item(d, 2)["members"] = {{"trashed", "yes"}}; },
         .expected = {"damaged ItemDamaged B", "item A in F", "attachment N n.txt data"}},
        {.name = "ItemIdentifierNotUpperCaseHex",
         .describe = [](json& d) { item(d, 2)["identifier"] = "b0000000000000000000000000000001"; },
         .expected = {"damaged ItemDamaged b0000000000000000000000000000001", "item A in F",
                      "attachment N n.txt data"}},
        {.name = "ItemWithoutDetails",
         .describe = [](json& d) { item(d, 2)["omit"] = {"d"}; },
         .expected = {"damaged ItemDamaged B", "item A in F", "attachment N n.txt data"}},
        {.name = "TombstoneNeverListed",
         .describe = [](json& d) { item(d, 2)["category"] = "099"; },
         .expected = {"item A in F", "attachment N n.txt data"}},
        // Folders: a missing parent, a loop, a smart folder named by an item.
        {.name = "FolderParentMissing",
         .describe = [](json& d) { item(d, 0)["folder"] = "F0000000000000000000000000000009"; },
         .expected = {"damaged FolderParentInvalid F", kClean[0], kClean[1], kClean[2]}},
        {.name = "FolderIsItsOwnParent",
         .describe = [](json& d) { item(d, 0)["folder"] = kFolder; },
         .expected = {"damaged FolderParentInvalid F", kClean[0], kClean[1], kClean[2]}},
        {.name = "SmartFolderIsNoContainer",
         .describe = [](json& d) { item(d, 0)["type"] = "system.folder.SavedSearch"; },
         .expected = {"item A", "attachment N n.txt data", "item B"}},
        // Links below the vault folder are never followed.
        {.name = "ProfileIsALink",
         .damage = [](const OpVaultFolder& f) { linkOut(f, "profile.js"); },
         .expected = {"open ProfileIsLink"}},
        {.name = "BandFileIsALink",
         .damage = [](const OpVaultFolder& f) { linkOut(f, "band_B.js"); },
         .expected = {"damaged FileIsLink band_B.js", "item A in F", "attachment N n.txt data"}},
        {.name = "FoldersFileIsALink",
         .damage = [](const OpVaultFolder& f) { linkOut(f, "folders.js"); },
         .expected = {"damaged FileIsLink folders.js", "item A", "attachment N n.txt data",
                      "item B"}},
        {.name = "AttachmentIsALink",
         .damage = [](const OpVaultFolder& f) { linkOut(f, kAttachmentFile); },
         .expected = {"item A in F", "damaged AttachmentIsLink N", "item B"}},
        {.name = "ProfileFolderIsALink",
         .damage =
             [](const OpVaultFolder& f) {
                 // The directory is the link here, while profile.js inside it stays a regular
                 // file, so looking at the file alone would not reveal the link.
                 const auto moved = f.path().parent_path() / "moved-default";
                 std::filesystem::rename(f.path() / "default", moved);
                 std::filesystem::create_directory_symlink(moved, f.path() / "default");
             },
         .expected = {"open ProfileIsLink"}},
    };
}

class HostileOpVaultTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileOpVaultTest, EndsInItsOwnErrorOrASoundResult) {
    const HostileCase& hostile = GetParam();
    json description = baseDescription();
    hostile.describe(description);
    // Constructing the folder writes the vault, so describe has to run before this line and damage
    // after it.
    const OpVaultFolder folder(description);
    hostile.damage(folder);
    EXPECT_EQ(outcome(folder, hostile.password), hostile.expected);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileOpVaultTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& param) { return param.param.name; });

TEST(HostileOpVaultFolderTest, RefusesWhatIsNoOpVault) {
    testsupport::TempDir directory;
    EXPECT_EQ(OpVaultReader::open(directory.path() / "missing.opvault").error(),
              OpVaultReader::OpenError::NotOpVault);
    // The same profile text under Odd.opvault below gives ProfileDamaged, so here it is the
    // folder's name that decides.
    directory.write("Other.agilekeychain/default/profile.js", "var profile={};");
    EXPECT_EQ(OpVaultReader::open(directory.path() / "Other.agilekeychain").error(),
              OpVaultReader::OpenError::NotOpVault);
    // A band file alone does not make a vault; profile.js has to be there.
    directory.write("Empty.opvault/default/band_0.js", "ld({});");
    EXPECT_EQ(OpVaultReader::open(directory.path() / "Empty.opvault").error(),
              OpVaultReader::OpenError::NotOpVault);
    // This folder counts as an OPVault, but the empty object lacks the members a profile needs.
    directory.write("Odd.opvault/default/profile.js", "var profile={};");
    EXPECT_EQ(OpVaultReader::open(directory.path() / "Odd.opvault").error(),
              OpVaultReader::OpenError::ProfileDamaged);
}

} // namespace
