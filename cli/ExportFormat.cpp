/*
 * Holds the table of export formats and answers lookups in it. The table lives as long as the
 * program, so the span and the pointers handed out stay valid.
 */
#include "cli/ExportFormat.h"

#include "cli/BitwardenJsonExporter.h"
#include "cli/CsvExporter.h"
#include "cli/KeePassControlReport.h"
#include "cli/KeePassXmlExporter.h"

#include <array>

namespace {

// The lambdas bring writers with different parameters to one signature; they capture nothing,
// which lets them convert to plain function pointers. A row that ends after the attachment flag
// leaves leftOut null.
const std::array<ExportFormat, 3> formats{{
    {"keepass-xml",
     [](const std::vector<ExportRecord>& records,
        const std::vector<ExportRecord::FolderPath>& folders, const std::string& vaultName) {
         return KeePassXmlExporter::write(records, folders, vaultName);
     },
     true, KeePassControlReport::lines},
    {"csv",
     [](const std::vector<ExportRecord>& records,
        const std::vector<ExportRecord::FolderPath>& /*folders*/,
        const std::string& /*vaultName*/) { return CsvExporter::write(records); },
     false},
    {"bitwarden-json",
     [](const std::vector<ExportRecord>& records,
        const std::vector<ExportRecord::FolderPath>& folders, const std::string& /*vaultName*/) {
         return BitwardenJsonExporter::write(records, folders);
     },
     false},
}};

} // namespace

std::span<const ExportFormat> exportFormats() {
    return formats;
}

const ExportFormat* findExportFormat(std::string_view name) {
    for (const ExportFormat& format : formats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

std::string exportFormatNames() {
    std::string names;
    for (std::size_t index = 0; index < formats.size(); ++index) {
        if (index > 0) {
            // With three names, index 1 gets a comma before it and index 2, the last, gets " or ".
            names += index + 1 == formats.size() ? " or " : ", ";
        }
        names += formats[index].name;
    }
    return names;
}
