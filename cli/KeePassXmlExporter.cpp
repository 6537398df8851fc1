/*
 * Turns the records into one XML string held wholly in memory. write files pointers to the records
 * in a tree of groups, writes the metadata with the attachment contents, then walks the tree,
 * where a group writes its entries before its subgroups. Attachments are linked by number alone:
 * the pool in the metadata and the references in the entries are counted separately, so both must
 * take records and attachments in the same order. Tree and numbering point into the caller's
 * vector, which must not change until write returns. UUIDs are derived from identifiers, paths and
 * names, so the same input gives the same ones.
 */
#include "cli/KeePassXmlExporter.h"

#include "content/SecretWipe.h"
#include "vault/HexDigit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <openssl/evp.h>

namespace {

// The whole of `bytes` in Base64 on one line.
std::string base64Of(std::string_view bytes) {
    // Base64 makes four characters of every three bytes begun: 10 bytes give 4 * (12 / 3) = 16.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string base64(const std::array<std::uint8_t, 16>& bytes) {
    std::array<unsigned char, 32> text{};
    const int length = EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(text.data()),
                       static_cast<std::size_t>(length));
}

// Key and value are escaped here, so callers pass them raw; text escaped beforehand would come out
// escaped twice. The protected mark is only an attribute: the value is written readable either
// way.
void appendString(std::string& xml, const std::string& indent, const std::string& key,
                  const std::string& value, bool protectedValue) {
    xml += indent + "<String>\n" + indent + "\t<Key>";
    xml += KeePassXmlExporter::escaped(key);
    xml += protectedValue ? "</Key>\n" + indent + "\t<Value ProtectInMemory=\"True\">"
                          : "</Key>\n" + indent + "\t<Value>";
    xml += KeePassXmlExporter::escaped(value);
    xml += "</Value>\n" + indent + "</String>\n";
}

// KeePass writes whole seconds.
std::string keePassTime(std::int64_t seconds) {
    std::string text = ExportRecord::isoTime(seconds);
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        // Takes out the dot and the three characters after it and keeps what follows, so 05.678Z
        // becomes 05Z; text without a dot stays as it is.
        text.erase(dot, 4);
    }
    return text;
}

void appendTimes(std::string& xml, const std::string& indent, std::int64_t created,
                 std::int64_t modified) {
    // Zero or less means unknown. With both unknown the element is left out; otherwise the known
    // time stands in for the other, so created 0 and modified 500 give 500 twice.
    if (created <= 0 && modified <= 0) {
        return;
    }
    xml += indent + "<Times>\n" + indent + "\t<CreationTime>" +
           keePassTime(created > 0 ? created : modified) + "</CreationTime>\n" + indent +
           "\t<LastModificationTime>" + keePassTime(modified > 0 ? modified : created) +
           "</LastModificationTime>\n" + indent + "</Times>\n";
}

// A key of this program's own beside the item's fields: a field with that label keeps it, so
// the key gets " (2)" and so on.
std::string freeKey(const ExportRecord& record, const std::string& key) {
    const auto taken = [&record](const std::string& candidate) {
        return std::ranges::any_of(record.fields, [&candidate](const ExportRecord::Field& field) {
            return field.label == candidate;
        });
    };
    // With fields labelled "otp" and "otp (2)", the key "otp" becomes "otp (3)". Labels are
    // compared exactly, letter case included.
    std::string candidate = key;
    for (int count = 2; taken(candidate); ++count) {
        candidate = key + " (" + std::to_string(count) + ")";
    }
    return candidate;
}

// Works on a copy of the tags and adds the favourite tag only when the record does not already
// carry it. The result is unescaped; appendEntry escapes it.
std::string tagsOf(const ExportRecord& record) {
    std::vector<std::string> tags = record.tags;
    if (record.favourite &&
        std::ranges::find(tags, KeePassXmlExporter::favouriteTag) == tags.end()) {
        tags.emplace_back(KeePassXmlExporter::favouriteTag);
    }
    std::string joined;
    for (const std::string& tag : tags) {
        if (!joined.empty()) {
            joined += ';';
        }
        joined += tag;
    }
    return joined;
}

// The strings of the entry as it is, with `password` in its place: the entry itself, and each
// of its History entries.
void appendStrings(std::string& xml, const std::string& indent, const ExportRecord& record,
                   const std::string& password) {
    appendString(xml, indent, "Title", record.title, false);
    appendString(xml, indent, "UserName", record.username, false);
    appendString(xml, indent, "Password", password, true);
    appendString(xml, indent, "URL", record.urls.empty() ? std::string() : record.urls.front(),
                 false);
    appendString(xml, indent, "Notes", record.notes, false);
    // The first address already went out as URL, so this starts at 1: addresses a, b and c become
    // URL, KP2A_URL and KP2A_URL_1.
    for (std::size_t index = 1; index < record.urls.size(); ++index) {
        // KeePassXC offers further "KP2A_URL" strings as the entry's other addresses.
        appendString(xml, indent, index == 1 ? "KP2A_URL" : "KP2A_URL_" + std::to_string(index - 1),
                     record.urls[index], false);
    }
    if (!record.oneTimePassword.empty()) {
        // KeePassXC reads an entry's one-time password from its "otp" string, an otpauth URI.
        appendString(xml, indent, freeKey(record, "otp"), record.oneTimePassword, true);
    }
    for (const ExportRecord::Field& field : record.fields) {
        appendString(xml, indent, field.label, field.value, field.concealed);
    }
    appendString(xml, indent, freeKey(record, "Item type"), record.typeName, false);
    if (record.trashed && !record.folder.empty()) {
        // Where a restore puts it back.
        appendString(xml, indent, freeKey(record, "Folder"), record.folder, false);
    }
}

// Where each record's attachments start in the header's pool of contents, numbered in record
// order.
struct BinaryNumbers {
    // A record's index is found from its address, so `of` must be given an element of the very
    // vector the numbers were built from, never a copy.
    const ExportRecord* first = nullptr;
    std::vector<std::size_t> starts;

    explicit BinaryNumbers(const std::vector<ExportRecord>& records) : first(records.data()) {
        std::size_t next = 0;
        for (const ExportRecord& record : records) {
            // Attachment counts 2, 0 and 3 give the starts 0, 2 and 2; the record without
            // attachments shares a start but writes no reference with it.
            starts.push_back(next);
            next += record.attachments.size();
        }
    }
    std::size_t of(const ExportRecord& record) const {
        return starts[static_cast<std::size_t>(&record - first)];
    }
};

void appendEntry(std::string& xml, const std::string& indent, const ExportRecord& record,
                 const BinaryNumbers& binaries) {
    // Worked out once, since each History entry repeats the UUID and tags of the entry it is a
    // version of.
    const std::string uuid = KeePassXmlExporter::uuidOf(record.identifier);
    const std::string tags = KeePassXmlExporter::escaped(tagsOf(record));
    xml += indent + "<Entry>\n" + indent + "\t<UUID>" + uuid + "</UUID>\n";
    if (!tags.empty()) {
        xml += indent + "\t<Tags>" + tags + "</Tags>\n";
    }
    appendTimes(xml, indent + "\t", record.createdAt, record.updatedAt);
    appendStrings(xml, indent + "\t", record, record.password);
    // Counts on through this record's attachments in the order appendBinaries gives them IDs.
    // History entries get no Binary elements.
    std::size_t binaryNumber = binaries.of(record);
    for (const ExportRecord::Attachment& attachment : record.attachments) {
        xml += indent;
        xml += "\t<Binary>\n";
        xml += indent;
        xml += "\t\t<Key>";
        xml += KeePassXmlExporter::escaped(attachment.name);
        xml += "</Key>\n";
        xml += indent;
        xml += "\t\t<Value Ref=\"";
        xml += std::to_string(binaryNumber++);
        xml += "\"/>\n";
        xml += indent;
        xml += "\t</Binary>\n";
    }
    if (!record.passwordHistory.empty()) {
        // KeePass keeps the oldest version first; one whose time is unknown counts as oldest.
        std::vector<const ExportRecord::OldPassword*> history;
        history.reserve(record.passwordHistory.size());
        for (const ExportRecord::OldPassword& old : record.passwordHistory) {
            history.push_back(&old);
        }
        // Sorts pointers, so no old password is copied. Times 300, 0 and 100 come out as 0, 100
        // and 300, and equal times keep the record's order.
        std::ranges::stable_sort(history, {}, &ExportRecord::OldPassword::time);
        const std::string inner = indent + "\t\t\t";
        xml += indent + "\t<History>\n";
        for (const ExportRecord::OldPassword* old : history) {
            xml += indent;
            xml += "\t\t<Entry>\n";
            xml += inner;
            xml += "<UUID>";
            xml += uuid;
            xml += "</UUID>\n";
            if (!tags.empty()) {
                xml += inner;
                xml += "<Tags>";
                xml += tags;
                xml += "</Tags>\n";
            }
            // An old password without a time takes the creation time instead; if that is unknown
            // too, this version has no Times element.
            appendTimes(xml, inner, record.createdAt, old->time > 0 ? old->time : record.createdAt);
            appendStrings(xml, inner, record, old->password);
            xml += indent + "\t\t</Entry>\n";
        }
        xml += indent + "\t</History>\n";
    }
    xml += indent + "</Entry>\n";
}

// A group of the file: a folder of the vault (the root: the vault itself), the entries filed in
// it and the folders inside it, in the vault's order.
struct Group {
    std::string name;
    std::string uuid;
    std::vector<const ExportRecord*> entries;
    // Each child is allocated on its own, so a reference from child or at stays valid when the
    // vector grows.
    std::vector<std::unique_ptr<Group>> groups;

    // Folders of the same name in the same parent become one group. The UUID is used only for a
    // new group; a found one keeps its own.
    Group& child(const std::string& childName, const std::string& childUuid) {
        for (const auto& group : groups) {
            if (group->name == childName) {
                return *group;
            }
        }
        groups.push_back(std::make_unique<Group>(Group{childName, childUuid, {}, {}}));
        return *groups.back();
    }

    // Walks down from this group, creating what is missing; an empty path gives this group itself.
    // The key grows with the path, so folders of the same title under different parents get
    // different UUIDs.
    Group& at(const ExportRecord::FolderPath& path) {
        Group* group = this;
        std::string key = "group";
        for (const std::string& title : path) {
            key += "\n" + title;
            group = &group->child(title, KeePassXmlExporter::uuidOf(key));
        }
        return *group;
    }

    void append(std::string& xml, const std::string& indent, const BinaryNumbers& binaries) const {
        xml += indent + "<Group>\n" + indent + "\t<UUID>" + uuid + "</UUID>\n" + indent +
               "\t<Name>" + KeePassXmlExporter::escaped(name) + "</Name>\n";
        for (const ExportRecord* record : entries) {
            appendEntry(xml, indent + "\t", *record, binaries);
        }
        for (const auto& group : groups) {
            group->append(xml, indent + "\t", binaries);
        }
        xml += indent + "</Group>\n";
    }
};

// KeePass 2's pool of attachment contents in the header (<Meta>), Base64, uncompressed.
void appendBinaries(std::string& xml, const std::vector<ExportRecord>& records) {
    // One count runs across all records and must agree with BinaryNumbers, or entries would refer
    // to the wrong attachment.
    std::size_t number = 0;
    std::string pool;
    for (const ExportRecord& record : records) {
        for (const ExportRecord::Attachment& attachment : record.attachments) {
            pool += "\t\t\t<Binary ID=\"" + std::to_string(number++) + "\" Compressed=\"False\">";
            std::string encoded = base64Of(attachment.contents);
            pool += encoded;
            wipeSecret(encoded);
            pool += "</Binary>\n";
        }
    }
    if (number > 0) {
        // Appended piece by piece: no temporary holds the contents.
        xml += "\t\t<Binaries>\n";
        xml += pool;
        xml += "\t\t</Binaries>\n";
    }
    wipeSecret(pool);
}

} // namespace

std::string KeePassXmlExporter::escaped(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (const char letter : text) {
        // char may be signed: without the cast, bytes from 0x80 up could compare below 0x20, and
        // the non-ASCII characters of UTF-8 text would be dropped.
        const auto byte = static_cast<unsigned char>(letter);
        switch (letter) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&apos;";
            break;
        case '\r':
            // A reader turns a bare CR (and CR LF) into LF; a character reference survives.
            result += "&#13;";
            break;
        default:
            if (byte >= 0x20 || letter == '\t' || letter == '\n') {
                result += letter;
            }
        }
    }
    return result;
}

std::string KeePassXmlExporter::uuidOf(const std::string& identifier) {
    std::array<std::uint8_t, 16> bytes{};
    // Each pair of digits gives one byte, "7f" being 7 * 16 + 15 = 127. The loop stops at the
    // first pair that is not hex; the bytes set up to then do not matter, as the 16-byte digest
    // overwrites them.
    bool hex = identifier.size() == 32;
    for (std::size_t index = 0; hex && index < 16; ++index) {
        const int high = hexDigitValue(identifier[2 * index]);
        const int low = hexDigitValue(identifier[2 * index + 1]);
        hex = high >= 0 && low >= 0;
        bytes[index] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (!hex) {
        unsigned int length = 0;
        EVP_Digest(identifier.data(), identifier.size(), bytes.data(), &length, EVP_md5(), nullptr);
    }
    return base64(bytes);
}

std::string KeePassXmlExporter::write(const std::vector<ExportRecord>& records,
                                      const std::vector<ExportRecord::FolderPath>& folders,
                                      const std::string& databaseName) {
    Group root{databaseName, uuidOf("database\n" + databaseName), {}, {}};
    // Done before the records are filed, so groups stand in the order of `folders`; a record whose
    // path is not listed there still gets its groups, after these.
    for (const ExportRecord::FolderPath& path : folders) {
        root.at(path);
    }
    Group recycleBin{recycleBinName, uuidOf("recycle bin"), {}, {}};
    // A trashed record goes only to the recycle bin, and its folder path creates no group.
    for (const ExportRecord& record : records) {
        (record.trashed ? recycleBin : root.at(record.folderPath)).entries.push_back(&record);
    }
    // Taken before the group is moved into the tree, since the metadata needs the answer
    // afterwards.
    const bool hasRecycleBin = !recycleBin.entries.empty();
    if (hasRecycleBin) {
        // Beside the folders, never one of them, though a folder may have the same name.
        root.groups.push_back(std::make_unique<Group>(std::move(recycleBin)));
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<KeePassFile>\n\t<Meta>\n\t\t<Generator>Vorrel</Generator>\n"
                      "\t\t<DatabaseName>";
    xml += escaped(databaseName);
    xml += "</DatabaseName>\n";
    if (hasRecycleBin) {
        // A key no folder path gives: a path's key has a line break after "group".
        xml += "\t\t<RecycleBinEnabled>True</RecycleBinEnabled>\n\t\t<RecycleBinUUID>" +
               uuidOf("recycle bin") + "</RecycleBinUUID>\n";
    }
    appendBinaries(xml, records);
    xml += "\t</Meta>\n\t<Root>\n";
    // The temporary numbering lives until this whole call ends, which covers the recursion that
    // refers to it.
    root.append(xml, "\t\t", BinaryNumbers(records));
    xml += "\t</Root>\n</KeePassFile>\n";
    return xml;
}
