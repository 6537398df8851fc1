#include "tests/cli/ExportReading.h"

#include <stdexcept>

#include <QString>
#include <QXmlStreamReader>

namespace clitest {

std::vector<KeePassEntry> readKeePassXml(const std::string& xml) {
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::vector<KeePassEntry> entries;
    std::vector<std::string> groups;
    std::string pendingKey;
    bool inEntry = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == QLatin1String("Group")) {
                groups.emplace_back();
            } else if (name == QLatin1String("Name") && !inEntry && !groups.empty()) {
                groups.back() = reader.readElementText().toStdString();
            } else if (name == QLatin1String("Entry")) {
                inEntry = true;
                entries.push_back({groups.empty() ? std::string() : groups.back(), {}, {}, {}, {}});
            } else if (name == QLatin1String("UUID") && inEntry) {
                entries.back().uuid = reader.readElementText().toStdString();
            } else if (name == QLatin1String("CreationTime") && inEntry) {
                entries.back().creationTime = reader.readElementText().toStdString();
            } else if (name == QLatin1String("LastModificationTime") && inEntry) {
                entries.back().lastModificationTime = reader.readElementText().toStdString();
            } else if (name == QLatin1String("Key") && inEntry) {
                pendingKey = reader.readElementText().toStdString();
            } else if (name == QLatin1String("Value") && inEntry) {
                const bool isProtected =
                    reader.attributes().value(QLatin1String("ProtectInMemory")) ==
                    QLatin1String("True");
                entries.back().strings[pendingKey] = {reader.readElementText().toStdString(),
                                                      isProtected};
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("Entry")) {
                inEntry = false;
            } else if (reader.name() == QLatin1String("Group")) {
                groups.pop_back();
            }
        }
    }
    if (reader.hasError()) {
        throw std::runtime_error("not XML: " + reader.errorString().toStdString());
    }
    return entries;
}

const KeePassEntry& entryTitled(const std::vector<KeePassEntry>& entries,
                                std::string_view title) {
    for (const KeePassEntry& entry : entries) {
        const auto found = entry.strings.find("Title");
        if (found != entry.strings.end() && found->second.value == title) {
            return entry;
        }
    }
    throw std::runtime_error("no entry titled " + std::string(title));
}

std::vector<std::vector<std::string>> readCsv(const std::string& text) {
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
        value.clear();
        if (at < text.size() && text[at] == ',') {
            ++at;
        } else if (text.compare(at, 2, "\r\n") == 0) {
            at += 2;
            rows.emplace_back();
        } else if (at < text.size()) {
            throw std::runtime_error("bad separator at " + std::to_string(at));
        }
    }
    if (rows.back().empty()) {
        rows.pop_back();
    }
    rows.erase(rows.begin());
    return rows;
}

} // namespace clitest
