#include "cli/KeePassXmlExporter.h"

#include "content/SecretWipe.h"
#include "vault/HexDigit.h"

#include <array>
#include <cstdint>
#include <map>
#include <openssl/evp.h>

namespace {

// The whole of `bytes` in Base64 on one line.
std::string base64Of(std::string_view bytes) {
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

void appendString(std::string& xml, const std::string& key, const std::string& value,
                  bool protectedValue) {
    xml += "\t\t\t\t<String>\n\t\t\t\t\t<Key>";
    xml += KeePassXmlExporter::escaped(key);
    xml += protectedValue ? "</Key>\n\t\t\t\t\t<Value ProtectInMemory=\"True\">"
                          : "</Key>\n\t\t\t\t\t<Value>";
    xml += KeePassXmlExporter::escaped(value);
    xml += "</Value>\n\t\t\t\t</String>\n";
}

// `binaryNumber`: the pool's number of the record's first attachment.
void appendEntry(std::string& xml, const ExportRecord& record, std::size_t binaryNumber) {
    xml += "\t\t\t<Entry>\n\t\t\t\t<UUID>";
    xml += KeePassXmlExporter::uuidOf(record.identifier);
    xml += "</UUID>\n";
    if (record.createdAt > 0 || record.updatedAt > 0) {
        // KeePass writes whole seconds.
        const auto keePassTime = [](std::int64_t seconds) {
            std::string text = ExportRecord::isoTime(seconds);
            if (const auto dot = text.find('.'); dot != std::string::npos) {
                text.erase(dot, 4);
            }
            return text;
        };
        const std::string created =
            keePassTime(record.createdAt > 0 ? record.createdAt : record.updatedAt);
        const std::string modified =
            keePassTime(record.updatedAt > 0 ? record.updatedAt : record.createdAt);
        xml += "\t\t\t\t<Times>\n\t\t\t\t\t<CreationTime>" + created +
               "</CreationTime>\n\t\t\t\t\t<LastModificationTime>" + modified +
               "</LastModificationTime>\n\t\t\t\t</Times>\n";
    }
    appendString(xml, "Title", record.title, false);
    appendString(xml, "UserName", record.username, false);
    appendString(xml, "Password", record.password, true);
    appendString(xml, "URL", record.urls.empty() ? std::string() : record.urls.front(), false);
    appendString(xml, "Notes", record.notes, false);
    for (std::size_t index = 1; index < record.urls.size(); ++index) {
        // KeePassXC offers further "KP2A_URL" strings as the entry's other addresses.
        appendString(xml, index == 1 ? "KP2A_URL" : "KP2A_URL_" + std::to_string(index - 1),
                     record.urls[index], false);
    }
    for (const ExportRecord::Field& field : record.fields) {
        appendString(xml, field.label, field.value, field.concealed);
    }
    // The attachments' contents lie in the header's pool, numbered in record order.
    for (const ExportRecord::Attachment& attachment : record.attachments) {
        xml += "\t\t\t\t<Binary>\n\t\t\t\t\t<Key>" + KeePassXmlExporter::escaped(attachment.name) +
               "</Key>\n\t\t\t\t\t<Value Ref=\"" + std::to_string(binaryNumber++) +
               "\"/>\n\t\t\t\t</Binary>\n";
    }
    xml += "\t\t\t</Entry>\n";
}

// KeePass 2's pool of attachment contents in the header (<Meta>), Base64, uncompressed.
void appendBinaries(std::string& xml, const std::vector<ExportRecord>& records) {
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
                                      const std::string& databaseName) {
    // Groups in order of first appearance of their name.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const ExportRecord*>> groups;
    for (const ExportRecord& record : records) {
        auto& members = groups[record.group];
        if (members.empty()) {
            order.push_back(record.group);
        }
        members.push_back(&record);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<KeePassFile>\n\t<Meta>\n\t\t<Generator>Vorrel</Generator>\n"
                      "\t\t<DatabaseName>";
    xml += escaped(databaseName);
    xml += "</DatabaseName>\n";
    appendBinaries(xml, records);
    xml += "\t</Meta>\n\t<Root>\n\t\t<Group>\n\t\t\t<UUID>";
    xml += uuidOf("group\n" + databaseName);
    xml += "</UUID>\n\t\t\t<Name>";
    xml += escaped(databaseName);
    xml += "</Name>\n";
    // Where each record's attachments start in the pool.
    std::vector<std::size_t> firstBinary;
    std::size_t binaries = 0;
    for (const ExportRecord& record : records) {
        firstBinary.push_back(binaries);
        binaries += record.attachments.size();
    }
    for (const std::string& name : order) {
        xml += "\t\t<Group>\n\t\t\t<UUID>" + uuidOf("group\n" + name) + "</UUID>\n\t\t\t<Name>" +
               escaped(name) + "</Name>\n";
        for (const ExportRecord* record : groups[name]) {
            appendEntry(xml, *record,
                        firstBinary[static_cast<std::size_t>(record - records.data())]);
        }
        xml += "\t\t</Group>\n";
    }
    xml += "\t\t</Group>\n\t</Root>\n</KeePassFile>\n";
    return xml;
}
