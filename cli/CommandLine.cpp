/*
 * Turns the program's arguments into a CommandLine, or into a one-sentence error for the user. The
 * work runs in two passes: checkedArguments() judges the spelling of the options and builds the
 * argument list, then QCommandLineParser splits that list into options and positional words. Both
 * passes read the same options table, so they agree on which options exist and which take a value.
 * CommandLine::parse() then picks the command from the first positional word, checks the count of
 * its arguments and refuses options that belong elsewhere. Text travels through Qt as Latin-1 and
 * is turned back into bytes on the way out.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace {

// The options, for QCommandLineParser and for the check of their spelling. A value name marks an
// option that takes a value ("--vault PATH" or "--vault=PATH").
struct OptionRule {
    // Held without the leading dashes: optionNamed() strips them before it compares, and Qt
    // expects option names in this form.
    const char* name;
    const char* valueName;
};

// "help" has to stay first, because optionNamed() and parse() both reach it as options[0] to give
// it the short form "-h". The size is written out, so a new row needs the count raised with it; a
// count larger than the rows would leave a null name for optionNamed() to compare against.
constexpr std::array<OptionRule, 12> options{{
    {"help", nullptr},
    {"version", nullptr},
    {"json", nullptr},
    {"reveal", nullptr},
    {"force", nullptr},
    {"totp", nullptr},
    {"allow-slow-unlock", nullptr},
    {"vault", "PATH"},
    {"field", "LABEL"},
    {"format", "FORMAT"},
    {"output", "FILE"},
    {"breached", "FILE"},
}};

// Looks up an option by its full spelling, dashes included, and returns null if there is none. The
// pointer refers into the options table, so two lookups of the same option give the same address;
// the check for repeated options relies on that.
const OptionRule* optionNamed(std::string_view name) {
    if (name == "-h") {
        return &options[0];
    }
    if (!name.starts_with("--")) {
        // A long name with one dash ends here: "-json" finds nothing and is reported as an unknown
        // option.
        return nullptr;
    }
    name.remove_prefix(2);
    for (const OptionRule& rule : options) {
        // The whole name must match, so an abbreviation such as "--vers" is not accepted.
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// Arguments reach the parser as Latin-1, one character per byte, so that a path in any encoding
// comes back byte for byte.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The inverse of latin1(): each character from 0 to 255 becomes one byte again, so a path that is
// not valid UTF-8 survives the trip.
std::string bytesOf(const QString& text) {
    return text.toLatin1().toStdString();
}

// What QCommandLineParser would take but this program does not, the first problem in argument
// order, in this program's words: a long option spelled with one dash, an unknown option, a flag
// with a value, an option without its value, an unknown format. Also the arguments handed to
// the parser: an argument "--=..." ends the options as "--" does.
std::expected<QStringList, std::string>
checkedArguments(const std::vector<std::string>& arguments) {
    // QCommandLineParser::parse() takes the first entry for the program's name and skips it;
    // without this entry the first real argument would be lost.
    QStringList checked{QStringLiteral("vorrel-cli")};
    bool optionsEnded = false;
    std::vector<const OptionRule*> valuesGiven;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // A lone "-" and an empty argument count as positional words, and so does everything after
        // "--", even if it begins with a dash.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            checked.append(latin1(argument));
            continue;
        }
        std::string name = argument;
        std::optional<std::string> attached;
        // Only the first "=" separates name and value: "--output=a=b" gives the name "--output"
        // and the value "a=b". A word with one dash is not split, so "-h=x" stays whole and is
        // unknown.
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        if (name == "--") {
            optionsEnded = true;
            checked.append(QStringLiteral("--"));
            continue;
        }
        const OptionRule* rule = optionNamed(name);
        if (rule == nullptr) {
            return std::unexpected("unknown option " + name);
        }
        checked.append(latin1(argument));
        if (rule->valueName == nullptr) {
            // Tests whether a value was attached, not whether it has text: "--json=" is refused
            // just as "--json=yes" is.
            if (attached) {
                return std::unexpected(name + " takes no value");
            }
            // Flags leave the loop body here, before the check for repeats, so "--force --force"
            // is accepted.
            continue;
        }
        if (!attached) {
            if (index + 1 >= arguments.size()) {
                return std::unexpected(name + " needs a value");
            }
            // The next argument is the value whatever it looks like, which is what lets "--output
            // -" work. It also means that "--vault --json" names a vault called "--json".
            // Advancing index keeps the loop from reading the value again as an option.
            attached = arguments[++index];
            checked.append(latin1(*attached));
        }
        // The parser would take the last of two values; which one was meant is not known.
        if (std::ranges::find(valuesGiven, rule) != valuesGiven.end()) {
            return std::unexpected(name + " is given twice");
        }
        valuesGiven.push_back(rule);
        // Here name no longer holds the value, so "--vault=" and "--vault" followed by an empty
        // argument are both caught. An empty value for "--field" or "--breached" passes this
        // check.
        if (attached->empty() && (name == "--vault" || name == "--output")) {
            return std::unexpected(name + " needs a value, not an empty one");
        }
        // Checking the format now means that parse() gets a non-null result from the same lookup,
        // so a null line.format there can only mean that "--format" was not given.
        if (name == "--format" && findExportFormat(*attached) == nullptr) {
            return std::unexpected("unknown format \"" + *attached + "\" (" + exportFormatNames() +
                                   ")");
        }
    }
    return checked;
}

} // namespace

// Returns either a complete CommandLine or the text of the first problem found. Nothing is printed
// and no file is opened here; reporting the error is left to the caller.
std::expected<CommandLine, std::string>
CommandLine::parse(const std::vector<std::string>& arguments) {
    const auto checked = checkedArguments(arguments);
    if (!checked) {
        return std::unexpected(checked.error());
    }
    QCommandLineParser parser;
    // Only "-h" is a short option; the check above refuses every other single-dash word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionRule& rule : options) {
        QStringList names{QString::fromLatin1(rule.name)};
        if (&rule == &options[0]) {
            names.prepend(QStringLiteral("h"));
        }
        QCommandLineOption option(names);
        if (rule.valueName != nullptr) {
            // Qt treats an option as taking a value only if it has a value name. Without this call
            // the word after "--vault" would be read as a positional argument.
            option.setValueName(QString::fromLatin1(rule.valueName));
        }
        parser.addOption(option);
    }
    // parse() only reports failure, whereas QCommandLineParser::process() would print a message
    // and end the process itself.
    if (!parser.parse(*checked)) {
        return std::unexpected(bytesOf(parser.errorText()));
    }
    const auto flag = [&parser](const char* name) {
        return parser.isSet(QString::fromLatin1(name));
    };
    // Keeps "not given" apart from "given but empty": "--field=" yields an empty string, a missing
    // "--field" yields nullopt.
    const auto value = [&parser](const char* name) -> std::optional<std::string> {
        const QString option = QString::fromLatin1(name);
        return parser.isSet(option) ? std::optional(bytesOf(parser.value(option))) : std::nullopt;
    };

    CommandLine line;
    const bool help = flag("help");
    const bool version = flag("version");
    line.json = flag("json");
    line.reveal = flag("reveal");
    line.force = flag("force");
    line.totp = flag("totp");
    line.breached = value("breached");
    line.allowSlowUnlock = flag("allow-slow-unlock");
    line.vaultPath = value("vault");
    line.field = value("field");
    line.output = value("output");
    if (const auto format = value("format")) {
        line.format = findExportFormat(*format);
    }
    std::optional<std::string> command;
    std::vector<std::string> positional;
    // The first positional word is the command and the rest are its arguments. Options may stand
    // on either side of it: "--vault V show Mail" and "show Mail --vault V" give the same result.
    for (const QString& argument : parser.positionalArguments()) {
        if (!command) {
            command = bytesOf(argument);
        } else {
            positional.push_back(bytesOf(argument));
        }
    }

    // Help comes before version, and both come before the command is looked at, so "export --help"
    // succeeds without the options that export requires. A misspelled option still fails, since
    // checkedArguments() has already run.
    if (help) {
        line.command = Command::Help;
        return line;
    }
    if (version) {
        line.command = Command::Version;
        return line;
    }
    if (!command) {
        return std::unexpected(
            std::string("no command given (list, show, export, audit or attachment)"));
    }
    // Gives an error text if an option was used with a command that does not own it. It reads
    // line.command by reference, so it may be called only after the chain below has set the
    // command. The default for other is Help, which cannot be the command at that point and so
    // stands for "no second owner".
    const auto onlyFor = [&](bool given, const char* option, Command owner,
                             Command other = Command::Help) -> std::optional<std::string> {
        if (given && line.command != owner && line.command != other) {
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
    } else if (*command == "audit") {
        line.command = Command::Audit;
        if (!positional.empty()) {
            return std::unexpected(std::string("audit takes no argument but its options"));
        }
    } else if (*command == "attachment") {
        line.command = Command::Attachment;
        if (positional.size() != 2) {
            return std::unexpected(std::string(
                "attachment takes the item's title or identifier and the attachment's name"));
        }
        if (!line.output) {
            return std::unexpected(std::string("attachment needs --output FILE"));
        }
        // With exactly two positional words the last is the attachment's name; the first, the
        // item, goes into line.argument further down.
        line.attachmentName = positional.back();
    } else {
        return std::unexpected("unknown command \"" + *command + "\"");
    }
    // The entries are tested in this order and the first problem is the one reported. "--json" has
    // two owners: the condition drops it for audit, and onlyFor() then accepts it for show alone,
    // so "list --json" is refused. "--vault" and "--allow-slow-unlock" are not listed because they
    // go with any command.
    for (const auto& problem :
         {onlyFor(line.field.has_value(), "--field", Command::Show),
          onlyFor(line.json && line.command != Command::Audit, "--json", Command::Show),
          onlyFor(line.totp, "--totp", Command::Show),
          onlyFor(line.breached.has_value(), "--breached", Command::Audit),
          onlyFor(line.reveal, "--reveal", Command::Show),
          onlyFor(line.format != nullptr, "--format", Command::Export),
          onlyFor(line.output.has_value(), "--output", Command::Export, Command::Attachment),
          onlyFor(line.force, "--force", Command::Export, Command::Attachment)}) {
        if (problem) {
            return std::unexpected(*problem);
        }
    }
    if (line.field && line.json) {
        return std::unexpected(std::string("--field and --json exclude each other"));
    }
    // "--field" with "--reveal", and "--json" with "--reveal", remain allowed; "--totp" stands
    // alone among the options of show.
    if (line.totp && (line.field || line.json || line.reveal)) {
        return std::unexpected(std::string("--totp excludes --field, --json and --reveal"));
    }
    // Holds the pattern for list and the item for show and attachment. A list without a pattern
    // leaves line.argument as it was constructed.
    if (!positional.empty()) {
        line.argument = positional.front();
    }
    return line;
}

// The text is kept by hand: a change to the options table, to the rules in parse(), to the export
// formats or to the exit codes has to be repeated here. The raw string keeps its line breaks and
// spaces exactly, so it begins with "Usage" and ends with a newline.
std::string CommandLine::helpText() {
    return R"(Usage: vorrel-cli [--vault PATH] COMMAND [ARGUMENTS]

Reads a password vault (an agile keychain or an OPVault); never writes to it.
The master password is read from the terminal without echo, or from standard
input when that is not a terminal (one line). It is never taken from an
argument.

Commands:
  list [PATTERN]           one line per item: type, title, location (tab
                           separated), and "trashed" for an item in the
                           trash; sorted by type, then title ignoring letter
                           case. PATTERN keeps the items whose title or
                           location contains it, ignoring letter case
  show TITLE-OR-IDENTIFIER the item's fields, concealed values as dots; an
                           identifier may be given in any letter case
      --reveal             show concealed values
      --field LABEL        print only that field's value and a newline
      --json               print the item as JSON: identifier, title, type,
                           folder path, trashed and its fields (concealed
                           values as dots unless --reveal)
      --totp               print only the current one-time code and a newline
  export --format FORMAT --output FILE
                           every item (not folders or deleted items) in a
                           file for another password manager; FORMAT is
                           keepass-xml, csv or bitwarden-json. The vault's
                           folders, favourites, tags and trash go along;
                           keepass-xml and bitwarden-json keep earlier
                           passwords, csv keeps the current password only.
                           FILE is made readable by you alone and holds
                           every secret in clear: delete it once imported.
                           FILE "-" is standard output.
                           Only keepass-xml holds the items' attachments;
                           the others say which attachments they leave out.
      --force              replace FILE if it exists
  attachment TITLE-OR-IDENTIFIER NAME --output FILE
                           decrypt the item's attachment NAME (its file
                           name as show lists it) into FILE, readable by you
                           alone
      --force              replace FILE if it exists
  audit                    the health of every login's and password's
                           secret: weak (with its strength and the time to
                           crack it), reused, unchanged for over three
                           years, http:// websites, one-time codes; prints
                           no password
      --json               the report as JSON
      --breached FILE      also count each password's appearances in FILE,
                           a sorted list of SHA-1 hashes ("HASH:COUNT" a
                           line, the public breached-password list); read
                           here, nothing is sent anywhere

Options:
  --vault PATH             the vault folder (NAME.agilekeychain or
                           NAME.opvault); without it, the vault the viewer
                           remembers, else the first one found in ~/Dropbox
                           or a Dropbox folder that ~/.dropbox/info.json
                           records (1Password.agilekeychain in its
                           Apps/1Password, else a NAME.opvault there or at
                           its top)
  --allow-slow-unlock      unlock a vault whose key file asks for more than
                           10,000,000 key-derivation iterations (minutes of
                           work, or a hostile file) without asking; without
                           it, such an unlock is asked about on a terminal
                           and refused otherwise
  --help                   this text
  --version                the version

Exit status:
  0  success
  1  failure (an item unreadable, the output not written, no password, a slow
     unlock refused)
  2  usage error
  3  no vault found, or the folder holds no key file
  4  wrong master password
  5  damaged vault: the key file or the item index cannot be read
  6  no item (or field) matches
  7  several items (or fields) match; they are listed
  8  output refused: the file exists, lies inside the vault or is no file
)";
}
