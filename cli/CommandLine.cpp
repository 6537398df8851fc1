#include "cli/CommandLine.h"

#include <utility>

std::expected<CommandLine, std::string>
CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::optional<std::string> command;
    std::vector<std::string> positional;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;

    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            if (!command) {
                command = argument;
            } else {
                positional.push_back(argument);
            }
            continue;
        }
        std::string name = argument;
        std::optional<std::string> attached;
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        const auto value = [&]() -> std::expected<std::string, std::string> {
            if (attached) {
                return *attached;
            }
            if (index + 1 >= arguments.size()) {
                return std::unexpected(name + " needs a value");
            }
            return arguments[++index];
        };
        const auto flag = [&](bool& target) -> std::optional<std::string> {
            if (attached) {
                return name + " takes no value";
            }
            target = true;
            return std::nullopt;
        };
        std::optional<std::string> problem;
        if (name == "--") {
            optionsEnded = true;
        } else if (name == "--help" || name == "-h") {
            problem = flag(help);
        } else if (name == "--version") {
            problem = flag(version);
        } else if (name == "--json") {
            problem = flag(line.json);
        } else if (name == "--reveal") {
            problem = flag(line.reveal);
        } else if (name == "--force") {
            problem = flag(line.force);
        } else if (name == "--vault" || name == "--field" || name == "--format" ||
                   name == "--output") {
            auto text = value();
            if (!text) {
                return std::unexpected(text.error());
            }
            if (name == "--vault") {
                line.vaultPath = std::move(*text);
            } else if (name == "--field") {
                line.field = std::move(*text);
            } else if (name == "--output") {
                line.output = std::move(*text);
            } else {
                line.format = findExportFormat(*text);
                if (line.format == nullptr) {
                    return std::unexpected("unknown format \"" + *text + "\" (" +
                                           exportFormatNames() + ")");
                }
            }
        } else {
            return std::unexpected("unknown option " + name);
        }
        if (problem) {
            return std::unexpected(*problem);
        }
    }

    if (help) {
        line.command = Command::Help;
        return line;
    }
    if (version) {
        line.command = Command::Version;
        return line;
    }
    if (!command) {
        return std::unexpected(std::string("no command given (list, show or export)"));
    }
    const auto onlyFor = [&](bool given, const char* option,
                             Command owner) -> std::optional<std::string> {
        if (given && line.command != owner) {
            return std::string(option) + " belongs to another command";
        }
        return std::nullopt;
    };
    if (*command == "list") {
        line.command = Command::List;
        if (positional.size() > 1) {
            return std::unexpected(std::string("list takes at most one pattern"));
        }
    } else if (*command == "show") {
        line.command = Command::Show;
        if (positional.size() != 1) {
            return std::unexpected(std::string("show takes one title or identifier"));
        }
    } else if (*command == "export") {
        line.command = Command::Export;
        if (!positional.empty()) {
            return std::unexpected(std::string("export takes no argument but its options"));
        }
        if (line.format == nullptr) {
            return std::unexpected(std::string("export needs --format"));
        }
        if (!line.output) {
            return std::unexpected(std::string("export needs --output FILE"));
        }
    } else {
        return std::unexpected("unknown command \"" + *command + "\"");
    }
    for (const auto& problem : {onlyFor(line.field.has_value(), "--field", Command::Show),
                                onlyFor(line.json, "--json", Command::Show),
                                onlyFor(line.reveal, "--reveal", Command::Show),
                                onlyFor(line.format != nullptr, "--format", Command::Export),
                                onlyFor(line.output.has_value(), "--output", Command::Export),
                                onlyFor(line.force, "--force", Command::Export)}) {
        if (problem) {
            return std::unexpected(*problem);
        }
    }
    if (line.field && line.json) {
        return std::unexpected(std::string("--field and --json exclude each other"));
    }
    if (!positional.empty()) {
        line.argument = positional.front();
    }
    return line;
}

std::string CommandLine::helpText() {
    return R"(Usage: vorrel-cli [--vault PATH] COMMAND [ARGUMENTS]

Reads an agile-keychain password vault; never writes to it. The master password
is read from the terminal without echo, or from standard input when that is not
a terminal (one line). It is never taken from an argument.

Commands:
  list [PATTERN]           one line per item: type, title, location (tab
                           separated); PATTERN keeps the items whose title or
                           location contains it, ignoring letter case
  show TITLE-OR-IDENTIFIER the item's fields, concealed values as dots
      --reveal             show concealed values
      --field LABEL        print only that field's value and a newline
      --json               print the decrypted item as JSON
  export --format FORMAT --output FILE
                           every item (not folders or deleted items) in a
                           file for another password manager; FORMAT is
                           keepass-xml, csv or bitwarden-json. FILE is made
                           readable by you alone and holds every secret in
                           clear: delete it once imported.
      --force              replace FILE if it exists

Options:
  --vault PATH             the vault folder (NAME.agilekeychain); without it,
                           the vault the viewer remembers, else the first
                           one found in Apps/1Password of ~/Dropbox or of a
                           Dropbox folder that ~/.dropbox/info.json records
  --help                   this text
  --version                the version

Exit status:
  0  success
  1  failure (an item unreadable, the output not written, no password)
  2  usage error
  3  no vault found, or the folder holds no key file
  4  wrong master password
  5  damaged vault: the key file or the item index cannot be read
  6  no item (or field) matches
  7  several items (or fields) match; they are listed
  8  output refused: the file exists, lies inside the vault or is no file
)";
}
