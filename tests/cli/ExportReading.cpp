/*
 * Reads exported files back into plain structures for the tests. Both KeePass readers walk the XML
 * once as a stream and keep a stack of the open groups, from which the path of an entry or group
 * is joined. They depend on the order of elements: a group's name must come before its entries and
 * subgroups. Malformed input throws, so a broken export cannot pass as a short one. The CSV reader
 * accepts only quoted values, which is stricter than the format demands.
 */
#include "tests/cli/ExportReading.h"

#include <stdexcept>

#include <QString>
#include <QXmlStreamReader>

namespace clitest {

namespace {

// The names Root, Personal and Health give "Personal/Health". With the root alone, or with no
// group at all, the path is empty.
std::string joined(const std::vector<std::string>& names) {
    std::string path;
    // The first name is the root group's.
    for (std::size_t index = 1; index < names.size(); ++index) {
        path += (index > 1 ? "/" : "") + names[index];
    }
    return path;
}

// The stream reader also reports its end after an error, so the loops stop quietly at broken XML.
// Calling this after the loop keeps a partial result from being returned.
void throwOnError(const QXmlStreamReader& reader) {
    if (reader.hasError()) {
        throw std::runtime_error("not XML: " + reader.errorString().toStdString());
    }
}

} // namespace

std::vector<KeePassEntry> readKeePassXml(const std::string& xml) {
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::vector<KeePassEntry> entries;
    std::vector<std::string> groups;
    std::string pendingKey;
    // The entry being read: a top-level one, or one of its History.
    KeePassEntry* entry = nullptr;
    // Tells whether an Entry element is a new item or an earlier state of the last one.
    bool inHistory = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == QLatin1String("Group")) {
                // The group is pushed without a name, so that the pop at its end tag matches even
                // if no Name follows.
                groups.emplace_back();
            } else if (name == QLatin1String("Name") && entry == nullptr && !groups.empty()) {
                groups.back() = reader.readElementText().toStdString();
            } else if (name == QLatin1String("History") && entry != nullptr) {
                inHistory = true;
            } else if (name == QLatin1String("Entry")) {
                if (inHistory) {
                    entries.back().history.emplace_back();
                    // Adding to a vector can move its elements, so the pointer is taken anew after
                    // each addition. The outer entry stays where it is meanwhile, because entries
                    // does not grow while a History is read.
                    entry = &entries.back().history.back();
                } else {
                    entries.emplace_back();
                    entry = &entries.back();
                }
                entry->group = groups.empty() ? std::string() : groups.back();
                entry->groupPath = joined(groups);
            } else if (entry == nullptr) {
                // Outside an entry only groups and their names matter; this passes over the UUIDs
                // and times of groups and the metadata.
                continue;
            } else if (name == QLatin1String("UUID")) {
                entry->uuid = reader.readElementText().toStdString();
            } else if (name == QLatin1String("Tags")) {
                entry->tags = reader.readElementText().toStdString();
            } else if (name == QLatin1String("CreationTime")) {
                entry->creationTime = reader.readElementText().toStdString();
            } else if (name == QLatin1String("LastModificationTime")) {
                entry->lastModificationTime = reader.readElementText().toStdString();
            } else if (name == QLatin1String("Key")) {
                // The key is held until its Value element arrives, so Key has to come first within
                // a String element.
                pendingKey = reader.readElementText().toStdString();
            } else if (name == QLatin1String("Value")) {
                // The attribute has to be read before the text, since readElementText moves the
                // reader on to the end tag.
                const bool isProtected =
                    reader.attributes().value(QLatin1String("ProtectInMemory")) ==
                    QLatin1String("True");
                entry->strings[pendingKey] = {reader.readElementText().toStdString(), isProtected};
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("Entry")) {
                // After a history entry, the elements that follow belong to the outer entry again.
                // After an outer entry there is none, and a Name is a group's once more.
                entry = inHistory ? &entries.back() : nullptr;
            } else if (reader.name() == QLatin1String("History")) {
                inHistory = false;
            } else if (reader.name() == QLatin1String("Group")) {
                groups.pop_back();
            }
        }
    }
    throwOnError(reader);
    return entries;
}

KeePassGroups readKeePassGroups(const std::string& xml) {
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    KeePassGroups found;
    std::vector<std::string> names;
    std::vector<std::string> uuids;
    // Entries have UUIDs too. Counting the open Entry elements, with history entries nested in
    // theirs, keeps those from being taken for a group's.
    int entryDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == QLatin1String("RecycleBinUUID")) {
                found.recycleBinUuid = reader.readElementText().toStdString();
            } else if (name == QLatin1String("Entry")) {
                ++entryDepth;
            } else if (name == QLatin1String("Group")) {
                names.emplace_back();
                uuids.emplace_back();
            } else if (entryDepth == 0 && !names.empty() && name == QLatin1String("UUID")) {
                // The pair is recorded when the Name is read, so the UUID has to stand before it
                // in the group.
                uuids.back() = reader.readElementText().toStdString();
            } else if (entryDepth == 0 && !names.empty() && name == QLatin1String("Name")) {
                names.back() = reader.readElementText().toStdString();
                // The root group is the only one at depth one and is left out. A parent's name
                // comes before its subgroups, so parents are listed first.
                if (names.size() > 1) {
                    found.uuidAndPath.emplace_back(uuids.back(), joined(names));
                }
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("Entry")) {
                --entryDepth;
            } else if (reader.name() == QLatin1String("Group")) {
                names.pop_back();
                uuids.pop_back();
            }
        }
    }
    throwOnError(reader);
    return found;
}

// Returns the first match among the outer entries; histories are not searched. The reference
// points into the caller's vector, which must outlive it.
const KeePassEntry& entryTitled(const std::vector<KeePassEntry>& entries, std::string_view title) {
    for (const KeePassEntry& entry : entries) {
        const auto found = entry.strings.find("Title");
        if (found != entry.strings.end() && found->second.value == title) {
            return entry;
        }
    }
    throw std::runtime_error("no entry titled " + std::string(title));
}

std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    // Starts with a row for the header; each CR LF then opens another.
    std::vector<std::vector<std::string>> rows(1);
    std::string value;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '"') {
            throw std::runtime_error("unquoted value at " + std::to_string(at));
        }
        ++at;
        for (;; ++at) {
            if (at >= text.size()) {
                throw std::runtime_error("unterminated value");
            }
            if (text[at] == '"') {
                // A doubled quote stands for one quote of the value, and a single one closes it:
                // "a""b" gives a"b. The step here and the one of the loop together pass over both
                // quotes.
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    value += '"';
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            value += text[at];
        }
        rows.back().push_back(std::move(value));
        // A moved-from string has no defined content, so it is emptied before the next value.
        value.clear();
        // At the end of the text none of the three branches applies and the outer loop stops, so
        // the last record may lack its CR LF.
        if (at < text.size() && text[at] == ',') {
            ++at;
        } else if (text.compare(at, 2, "\r\n") == 0) {
            at += 2;
            rows.emplace_back();
        } else if (at < text.size()) {
            throw std::runtime_error("bad separator at " + std::to_string(at));
        }
    }
    // A CR LF after the last record has opened a row that gets no values and is not a record.
    if (rows.back().empty()) {
        rows.pop_back();
    }
    rows.erase(rows.begin());
    return rows;
}

} // namespace clitest
