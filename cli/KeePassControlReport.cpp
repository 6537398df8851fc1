/*
 * Tells the user which control characters the KeePass XML format cannot carry, without changing
 * the records. lines hands the texts of each record to report, which has leftOut check the key and
 * the value apart and adds a line for each that is affected. A line shows the title and the key,
 * but of the value only its control characters, so a password is not printed whole.
 */
#include "cli/KeePassControlReport.h"

#include "cli/TerminalText.h"

#include <bitset>

namespace {

// XML 1.0 allows only these three characters below 0x20.
bool xmlCannotHold(unsigned char byte) {
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

void report(std::vector<std::string>& lines, const ExportRecord& record, const std::string& key,
            const std::string& value) {
    const std::string fromKey = KeePassControlReport::leftOut(key);
    const std::string fromValue = KeePassControlReport::leftOut(value);
    // Appended, not a literal plus a temporary: g++ 12 warns wrongly of that at -O3 (-Wrestrict).
    const auto quoted = [](std::string_view text) {
        std::string result(1, '"');
        result += TerminalText::visible(text);
        result += '"';
        return result;
    };
    const std::string item = quoted(record.title);
    const std::string name = quoted(key);
    if (!fromKey.empty()) {
        lines.push_back(item + ": the name of the field " + name + " held " + fromKey +
                        ", which KeePass XML cannot carry; it is written without them");
    }
    if (!fromValue.empty()) {
        lines.push_back(item + ": the field " + name + " held " + fromValue +
                        ", which KeePass XML cannot carry; it is written without them");
    }
}

} // namespace

std::string KeePassControlReport::leftOut(const std::string& text) {
    std::bitset<0x20> seen;
    std::string found;
    for (const char letter : text) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would count as
        // below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(letter);
        // The order matters: the first test skips bytes of 0x20 and above, for which seen.test
        // would throw. Each character is named once, so the bytes 1, 2, 1 give two entries.
        if (!xmlCannotHold(byte) || seen.test(byte)) {
            continue;
        }
        seen.set(byte);
        if (!found.empty()) {
            found += ", ";
        }
        found += TerminalText::visible(std::string_view(&letter, 1));
    }
    return found;
}

std::vector<std::string> KeePassControlReport::lines(const std::vector<ExportRecord>& records) {
    std::vector<std::string> lines;
    for (const ExportRecord& record : records) {
        report(lines, record, "Title", record.title);
        report(lines, record, "UserName", record.username);
        report(lines, record, "Password", record.password);
        for (std::size_t index = 0; index < record.urls.size(); ++index) {
            // The first URL is called "URL" and the one at index 1 "URL 2".
            report(lines, record,
                   index == 0 ? std::string("URL") : "URL " + std::to_string(index + 1),
                   record.urls[index]);
        }
        report(lines, record, "Notes", record.notes);
        for (const ExportRecord::Field& field : record.fields) {
            report(lines, record, field.label, field.value);
        }
    }
    return lines;
}
