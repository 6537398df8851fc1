#pragma once

#include "cli/ExportRecord.h"

#include <string>
#include <vector>

// What the KeePass XML export leaves out: XML 1.0 cannot hold control characters other than
// tab, line feed and carriage return, not even as character references, so such a password or
// note is written without them. One line per String that lost some, naming the item, the
// String's key and the characters (as visible escapes, never the value), so that the user knows
// which entries to mend after the import.
class KeePassControlReport {
public:
    KeePassControlReport() = delete;

    static std::vector<std::string> lines(const std::vector<ExportRecord>& records);

    // The control characters of `text` that KeePassXmlExporter::escaped leaves out, each once,
    // as visible escapes in order of first appearance ("\x00, \x1b"); empty for none.
    static std::string leftOut(const std::string& text);
};
