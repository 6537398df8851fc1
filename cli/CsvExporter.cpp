/*
 * Builds the whole CSV text in memory. write goes through the records once, lines up six values
 * for each in the order of the header row and passes each value through quoted. The last value
 * comes from notesOf, which gathers what the other five leave out, so a change to the columns has
 * to be matched there.
 */
#include "cli/CsvExporter.h"

std::string CsvExporter::quoted(const std::string& value) {
    std::string result = "\"";
    for (const char letter : value) {
        // The value a"b comes out as "a""b". Commas and line breaks need no such care, since they
        // stand inside the quotes.
        if (letter == '"') {
            result += '"';
        }
        result += letter;
    }
    result += '"';
    return result;
}

std::string CsvExporter::notesOf(const ExportRecord& record) {
    std::string lines;
    const auto addLine = [&lines](const std::string& label, const std::string& value) {
        if (!lines.empty()) {
            lines += '\n';
        }
        lines += label;
        lines += ": ";
        lines += value;
    };
    // Starts at 1 because write puts the first URL in its own column.
    for (std::size_t index = 1; index < record.urls.size(); ++index) {
        addLine("URL", record.urls[index]);
    }
    for (const ExportRecord::Field& field : record.fields) {
        addLine(field.label, field.value);
    }
    // What the columns cannot say: what the item is when not a login, its tags, and where a
    // trashed item was filed.
    if (record.kind != ExportRecord::Kind::Login) {
        addLine("item type", record.typeName);
    }
    if (!record.tags.empty()) {
        std::string tags;
        for (const std::string& tag : record.tags) {
            tags += tags.empty() ? tag : ", " + tag;
        }
        addLine("tags", tags);
    }
    if (record.favourite) {
        addLine("favourite", "yes");
    }
    // The Group column of a trashed item says only that it is trash, so this line is what keeps
    // its folder.
    if (record.trashed && !record.folder.empty()) {
        addLine("folder", record.folder);
    }
    // With one side empty the sum is just the other side, so no stray blank line appears.
    if (record.notes.empty() || lines.empty()) {
        return record.notes + lines;
    }
    // A blank line keeps the user's notes apart from the lines added to them.
    return record.notes + "\n\n" + lines;
}

std::string CsvExporter::write(const std::vector<ExportRecord>& records) {
    std::string csv = "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n";
    for (const ExportRecord& record : records) {
        const std::string values[] = {
            record.trashed ? std::string(trashGroup) : record.folder,
            record.title,
            record.username,
            record.password,
            record.urls.empty() ? std::string() : record.urls.front(),
            notesOf(record),
        };
        for (std::size_t index = 0; index < std::size(values); ++index) {
            if (index > 0) {
                csv += ',';
            }
            csv += quoted(values[index]);
        }
        csv += "\r\n";
    }
    return csv;
}
