#pragma once

#include "cli/ExportRecord.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One export format of vorrel-cli: the name `--format` takes and the writer of its file. Every
// format is one row of exportFormats(); the command line, its messages and the export read them
// from there.
struct ExportFormat {
    std::string_view name;
    // The whole file for `records`; `folders` are the paths of every folder of the vault, in
    // its order (a folder without items is kept too); `vaultName` names the vault where a format
    // keeps a name.
    std::string (*write)(const std::vector<ExportRecord>& records,
                         const std::vector<ExportRecord::FolderPath>& folders,
                         const std::string& vaultName);
    // Whether the file holds the records' attachments; the export leaves them out otherwise.
    bool holdsAttachments = false;
    // What the file cannot carry of `records`, one line per field for standard error; nullptr
    // for a format that carries everything.
    std::vector<std::string> (*leftOut)(const std::vector<ExportRecord>& records) = nullptr;
};

// In the order --help names them.
std::span<const ExportFormat> exportFormats();

// The format named exactly `name`; nullptr for none.
const ExportFormat* findExportFormat(std::string_view name);

// The names as a sentence lists them: "keepass-xml, csv or bitwarden-json".
std::string exportFormatNames();
