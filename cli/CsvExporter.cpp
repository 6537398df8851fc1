/*
 * Builds the whole CSV text in memory, one row per record under a fixed header. Each value passes
 * through quoted(), so commas and line breaks inside it need no other treatment.
 */
#include "cli/CsvExporter.h"

std::string CsvExporter::quoted(const std::string& value) {
    std::string result = "\"";
    for (const char letter : value) {
        if (letter == '"') {
            result += '"';
        }
        result += letter;
    }
    result += '"';
    return result;
}

std::string CsvExporter::notesOf(const ExportRecord& record) {
    std::string notes = record.notes;
    const auto addLine = [&notes](const std::string& label, const std::string& value) {
        // The line break goes in front of a line and only after existing text, so empty notes do
        // not start with a blank line.
        if (!notes.empty()) {
            notes += '\n';
        }
        notes += label;
        notes += ": ";
        notes += value;
    };
    // Starts at 1 because the first address has the URL column.
    for (std::size_t index = 1; index < record.urls.size(); ++index) {
        addLine("URL", record.urls[index]);
    }
    for (const ExportRecord::Field& field : record.fields) {
        addLine(field.label, field.value);
    }
    return notes;
}

std::string CsvExporter::write(const std::vector<ExportRecord>& records) {
    std::string csv = "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n";
    for (const ExportRecord& record : records) {
        // The order here must match the header above, as nothing else ties a value to its column.
        const std::string values[] = {
            record.group,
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
