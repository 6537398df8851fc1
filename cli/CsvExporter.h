#pragma once

#include "cli/ExportRecord.h"

#include <string>
#include <vector>

// Comma-separated values with the header Group,Title,Username,Password,URL,Notes, the columns
// KeePassXC's CSV import reads. RFC 4180: every value in double quotes, a quote doubled, lines
// ended by CR LF. Group is the folder path ("Personal/Health"; "Trash" for a trashed item). Fields
// without a column of their own (further URLs, custom fields, the type of an item other than a
// login, tags, a favourite, a trashed item's folder) are added to the notes as "label: value"
// lines, after a blank line. Only the current password is kept: CSV has no place for history.
//
// Values are written as they are, with no guard against spreadsheet formulas: a leading "'"
// would change the password that a password manager imports. The file is for importing, not for
// opening in a spreadsheet.
class CsvExporter {
public:
    CsvExporter() = delete;

    static std::string write(const std::vector<ExportRecord>& records);

    // One value in double quotes, its quotes doubled.
    static std::string quoted(const std::string& value);

    // The notes column of a record: its notes, then one line per field the columns do not hold.
    static std::string notesOf(const ExportRecord& record);

    static constexpr const char* trashGroup = "Trash";
};
