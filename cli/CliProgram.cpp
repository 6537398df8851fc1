#include "cli/CliProgram.h"

#include "cli/CommandLine.h"
#include "cli/ExportRecord.h"
#include "cli/ItemMatcher.h"
#include "cli/OutputFile.h"
#include "cli/PasswordReader.h"
#include "cli/ShownFields.h"
#include "cli/SlowUnlockConsent.h"
#include "cli/TerminalText.h"
#include "cli/VaultLocator.h"
#include "content/ItemTypes.h"
#include "content/SecretWipe.h"
#include "formats/VaultFormats.h"
#include "vault/DecryptedItem.h"
#include "vault/KeyDerivationControl.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <variant>

namespace {

using Items = std::vector<std::shared_ptr<ListedItem>>;

constexpr const char* programName = "vorrel-cli";
constexpr const char* linkRefused =
    " is a symbolic link; Vorrel does not follow links inside a vault";

class Program {
public:
    Program(const CommandLine& line, CliProgram::Environment& environment)
        : m_line(line), m_env(environment) {}

    ExitCode run();

private:
    ExitCode fail(ExitCode code, const std::string& message) {
        m_env.err << programName << ": " << message << "\n";
        return code;
    }
    ExitCode openVault();
    ExitCode list();
    ExitCode show();
    ExitCode exportItems();
    // The items a person can see: every row but the tombstones of deleted items.
    Items visibleItems() const;
    static std::string line(const ListedItem& item);

    const CommandLine& m_line;
    CliProgram::Environment& m_env;
    std::shared_ptr<VaultReader> m_vault;
    std::vector<std::shared_ptr<ListedItem>> m_items;
};

// A title or location on one line of the listing: tabs and line breaks become spaces, other
// controls visible escapes.
std::string oneLine(std::string text) {
    std::ranges::replace_if(
        text, [](char letter) { return letter == '\t' || letter == '\n' || letter == '\r'; }, ' ');
    return TerminalText::visible(text);
}

// Text of the vault quoted in a message.
std::string quoted(std::string_view text) {
    return "\"" + TerminalText::visible(text) + "\"";
}

std::string folderName(const std::string& path) {
    std::string name = std::filesystem::path(path).lexically_normal().filename().string();
    if (name.empty()) {
        name = std::filesystem::path(path).lexically_normal().parent_path().filename().string();
    }
    if (name.ends_with(".agilekeychain") && name.size() > 14) {
        name.resize(name.size() - 14);
    }
    return name.empty() ? std::string("Vorrel") : name;
}

ExitCode Program::run() {
    if (m_line.command == CommandLine::Command::Export) {
        // Refused outputs are refused before the password is asked for.
        if (!m_line.force) {
            struct stat existing {};
            if (::lstat(m_line.output->c_str(), &existing) == 0) {
                return fail(ExitCode::OutputRefused,
                            *m_line.output + " exists; give --force to replace it");
            }
        }
    }
    if (const ExitCode opened = openVault(); opened != ExitCode::Success) {
        return opened;
    }
    switch (m_line.command) {
    case CommandLine::Command::List:
        return list();
    case CommandLine::Command::Show:
        return show();
    case CommandLine::Command::Export:
        return exportItems();
    default:
        return ExitCode::Usage;
    }
}

ExitCode Program::openVault() {
    std::string path;
    VaultReader::Host host = VaultReader::Host::LocalFolder;
    if (m_line.vaultPath) {
        path = *m_line.vaultPath;
    } else if (const auto located = VaultLocator::locate(m_env.home)) {
        path = located->path;
        host = located->host;
    } else {
        return fail(ExitCode::NoVault,
                    "no vault found in ~/Dropbox/Apps/1Password and none remembered by the "
                    "viewer; name its folder with --vault PATH");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        return fail(ExitCode::NoVault, "no vault folder at " + path);
    }
    m_vault = VaultFormats::open(path, host);
    // Not through a link: a link in its place is reported as such when the key file is read.
    if (!std::filesystem::exists(
            std::filesystem::symlink_status(path + "/" + m_vault->keyFileName(), error))) {
        return fail(ExitCode::NoVault,
                    path + " is no agile-keychain vault: it has no " + m_vault->keyFileName());
    }
    if (m_line.command == CommandLine::Command::Export &&
        OutputFile::isInside(*m_line.output, path)) {
        return fail(ExitCode::OutputRefused, "the export file may not lie inside the vault folder");
    }
    if (const auto loaded = m_vault->loadItems(); !loaded) {
        if (loaded.error() == ItemListError::IndexIsLink) {
            return fail(ExitCode::DamagedVault,
                        path + "/" + m_vault->indexFilePath() + linkRefused);
        }
        return fail(ExitCode::DamagedVault, "the item index of " + path + " (" +
                                                m_vault->indexFilePath() + ") cannot be read");
    }
    m_items = m_vault->listedItems();

    const auto step = m_vault->prepareUnlock();
    std::expected<void, UnlockError> unlocked;
    if (!step) {
        unlocked = std::unexpected(step.error());
    } else {
        switch (SlowUnlockConsent::ask(**step, m_line.allowSlowUnlock, m_env.passwordFd,
                                       m_env.promptFd)) {
        case SlowUnlockConsent::Answer::Go:
            break;
        case SlowUnlockConsent::Answer::Declined:
            return fail(ExitCode::Failure, "the vault was not unlocked");
        case SlowUnlockConsent::Answer::Refused:
            return fail(ExitCode::Failure, "the key file of " + path + " " +
                                               SlowUnlockConsent::description(**step) +
                                               "; give --allow-slow-unlock to unlock it anyway");
        }
        std::optional<std::string> password =
            PasswordReader::read(m_env.passwordFd, m_env.promptFd);
        if (!password) {
            return fail(ExitCode::Failure, "no master password given");
        }
        KeyDerivationControl uncancelled;
        auto key = (*step)->unwrapKey(*password, uncancelled);
        wipeSecret(*password);
        if (key && *key) {
            m_vault->acceptKey(std::move(**key));
            return ExitCode::Success;
        }
        unlocked = std::unexpected(key ? key->error() : UnlockError::WrongPassword);
    }
    switch (unlocked.error()) {
    case UnlockError::WrongPassword:
        return fail(ExitCode::WrongPassword, "Wrong password.");
    case UnlockError::KeyFileUnreadable:
        return fail(ExitCode::NoVault, "the key file of " + path + " cannot be read");
    case UnlockError::KeyFileIsLink:
        return fail(ExitCode::NoVault, path + "/" + m_vault->keyFileName() + linkRefused);
    case UnlockError::KeyFileDamaged:
        break;
    }
    return fail(ExitCode::DamagedVault,
                "the key file of " + path + " (" + m_vault->keyFileName() + ") is damaged");
}

Items Program::visibleItems() const {
    Items items;
    for (const auto& item : m_items) {
        if (item->type() != tombstoneType) {
            items.push_back(item);
        }
    }
    std::ranges::stable_sort(items, [](const auto& left, const auto& right) {
        return std::pair(left->type(), left->title()) < std::pair(right->type(), right->title());
    });
    return items;
}

std::string Program::line(const ListedItem& item) {
    std::string text = TerminalText::visible(item.type());
    text += '\t';
    text += oneLine(std::string(item.title()));
    text += '\t';
    text += oneLine(std::string(item.urlString()));
    text += '\n';
    return text;
}

ExitCode Program::list() {
    const Items found = ItemMatcher::matching(visibleItems(), m_line.argument.value_or(""));
    for (const auto& item : found) {
        m_env.out << line(*item);
    }
    if (found.empty() && m_line.argument && !m_line.argument->empty()) {
        return fail(ExitCode::NotFound, "no item matches \"" + *m_line.argument + "\"");
    }
    return ExitCode::Success;
}

ExitCode Program::show() {
    const Items found = ItemMatcher::named(visibleItems(), *m_line.argument);
    if (found.empty()) {
        return fail(ExitCode::NotFound, "no item matches \"" + *m_line.argument + "\"");
    }
    if (found.size() > 1) {
        m_env.err << programName << ": several items match \"" << *m_line.argument
                  << "\"; name one by its identifier or whole title:\n";
        for (const auto& item : found) {
            m_env.err << TerminalText::visible(item->identifier()) << "\t" << line(*item);
        }
        return ExitCode::SeveralMatches;
    }
    const ListedItem& item = *found.front();
    const std::string title = quoted(item.title());
    if (isFolderType(item.type()) && !m_line.json && !m_line.field) {
        // A folder holds nothing of its own: it shows the items filed in it.
        m_env.out << TerminalText::visible(item.title()) << "\n"
                  << TerminalText::visible(item.type()) << "\n\n";
        for (const auto& filed : visibleItems()) {
            if (filed->folderIdentifier() == item.identifier()) {
                m_env.out << line(*filed);
            }
        }
        return ExitCode::Success;
    }
    auto decrypted = item.decrypt();
    if (!decrypted) {
        const std::string identifier = TerminalText::visible(item.identifier());
        if (decrypted.error() == ItemReadError::IsLink) {
            return fail(ExitCode::Failure,
                        "the item file of " + title + " (" + identifier + ")" + linkRefused);
        }
        return fail(ExitCode::Failure, "the item file of " + title + " (" + identifier +
                                           ") cannot be read or decrypted");
    }
    nlohmann::json& payload = decrypted->details;
    ExitCode code = ExitCode::Success;
    if (m_line.json) {
        std::string text = payload.dump(2);
        m_env.out << text << "\n";
        wipeSecret(text);
    } else {
        std::vector<ShownField> fields = ShownField::of(item, payload);
        if (m_line.field) {
            std::vector<const ShownField*> chosen;
            for (const ShownField& field : fields) {
                if (ItemMatcher::sameFolded(field.label, *m_line.field)) {
                    chosen.push_back(&field);
                }
            }
            if (chosen.empty()) {
                code = fail(ExitCode::NotFound,
                            title + " has no field labelled \"" + *m_line.field + "\"");
            } else if (chosen.size() > 1) {
                code = fail(ExitCode::SeveralMatches,
                            title + " has " + std::to_string(chosen.size()) +
                                " fields labelled \"" + *m_line.field + "\"");
            } else {
                // Raw for a script reading a pipe; a terminal gets nothing it would obey.
                const std::string& value = chosen.front()->value;
                m_env.out << (m_env.outIsTerminal
                                  ? TerminalText::visible(value, TerminalText::LineBreaks::Kept)
                                  : value)
                          << "\n";
            }
        } else {
            std::string text = ShownField::text(item, fields, m_line.reveal);
            m_env.out << text;
            wipeSecret(text);
        }
        for (ShownField& field : fields) {
            wipeSecret(field.value);
        }
    }
    m_env.out.flush();
    wipeJson(payload);
    return code;
}

ExitCode Program::exportItems() {
    std::map<std::string, std::string, std::less<>> folders;
    for (const auto& item : m_items) {
        if (isFolderType(item->type())) {
            folders.insert_or_assign(std::string(item->identifier()), std::string(item->title()));
        }
    }
    std::vector<ExportRecord> records;
    std::size_t unreadable = 0;
    for (const auto& item : m_items) {
        if (!ExportRecord::isExported(item->type())) {
            continue;
        }
        auto decrypted = item->decrypt();
        if (!decrypted) {
            ++unreadable;
            m_env.err << programName << ": the item file of " << quoted(item->title()) << " ("
                      << TerminalText::visible(item->identifier())
                      << ") cannot be read or decrypted: left out\n";
            continue;
        }
        const auto folder = folders.find(item->folderIdentifier());
        records.push_back(
            ExportRecord::from(*item, *decrypted, folder == folders.end() ? "" : folder->second));
        wipeJson(decrypted->details);
    }
    std::string text = m_line.format->write(records, folderName(m_vault->path()));
    const std::vector<std::string> leftOut = m_line.format->leftOut != nullptr
                                                 ? m_line.format->leftOut(records)
                                                 : std::vector<std::string>();
    const auto written = OutputFile::write(*m_line.output, text, m_vault->path(), m_line.force);
    wipeSecret(text);
    for (ExportRecord& record : records) {
        record.wipe();
    }
    if (!written) {
        switch (written.error()) {
        case OutputFile::Error::Exists:
            return fail(ExitCode::OutputRefused,
                        *m_line.output + " exists; give --force to replace it");
        case OutputFile::Error::InsideVault:
            return fail(ExitCode::OutputRefused,
                        "the export file may not lie inside the vault folder");
        case OutputFile::Error::NotRegularFile:
            return fail(ExitCode::OutputRefused,
                        *m_line.output + " is no regular file; it is not replaced");
        case OutputFile::Error::WriteFailed:
            return fail(ExitCode::Failure, *m_line.output + " cannot be written");
        }
    }
    for (const std::string& lost : leftOut) {
        m_env.err << programName << ": " << lost << "\n";
    }
    m_env.err << programName << ": wrote " << records.size() << " items to " << *m_line.output
              << ". WARNING: the file holds every password and secret of the vault in clear "
                 "text, readable by anyone who can read the file; import it, then delete it.\n";
    if (unreadable > 0) {
        return fail(ExitCode::Failure, std::to_string(unreadable) +
                                           " items could not be read and are missing from " +
                                           *m_line.output);
    }
    return ExitCode::Success;
}

} // namespace

ExitCode CliProgram::run(const std::vector<std::string>& arguments, Environment environment) {
    const auto line = CommandLine::parse(arguments);
    if (!line) {
        environment.err << programName << ": " << line.error() << "\nTry '" << programName
                        << " --help'.\n";
        return ExitCode::Usage;
    }
    if (line->command == CommandLine::Command::Help) {
        environment.out << CommandLine::helpText();
        return ExitCode::Success;
    }
    if (line->command == CommandLine::Command::Version) {
        environment.out << programName << " " << VORREL_VERSION << "\n";
        return ExitCode::Success;
    }
    Program program(*line, environment);
    return program.run();
}
