#pragma once

#include "cli/ExportFormat.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

// The parsed arguments of vorrel-cli, through QCommandLineParser. Options may stand before or
// after the command; the master password is never one of them. Long options take two dashes
// ("-h" is the one short option), and every usage error is reported in this program's own words,
// the first problem in argument order.
struct CommandLine {
    enum class Command { Help, Version, List, Show, Export, Audit, Attachment };

    Command command = Command::Help;
    std::optional<std::string> vaultPath;
    // list: the filter (may be absent); show and attachment: the title or identifier.
    std::optional<std::string> argument;
    // attachment: the attachment's file name or identifier.
    std::optional<std::string> attachmentName;
    std::optional<std::string> field;
    bool json = false;
    bool reveal = false;
    // show: the current one-time code alone.
    bool totp = false;
    // audit: the file of breached passwords' SHA-1 hashes to look every password up in.
    std::optional<std::string> breached;
    // One of exportFormats(); nullptr until --format names one.
    const ExportFormat* format = nullptr;
    std::optional<std::string> output;
    bool force = false;
    // Unlock even when the key file asks for an unusually slow key derivation.
    bool allowSlowUnlock = false;

    // The arguments after the program name; the error is the message for standard error.
    static std::expected<CommandLine, std::string> parse(const std::vector<std::string>& arguments);

    // The text of --help.
    static std::string helpText();
};
