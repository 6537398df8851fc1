/*
 * Runs one vorrel-cli command from its arguments to its exit code. CliProgram::run answers help
 * and version itself and hands the rest to Program, which first rejects unusable outputs and
 * breach lists, then locates and unlocks the vault, then carries out the command. Results go to
 * the environment's out stream, while messages, warnings and lists of ambiguous matches go to err,
 * so output can be piped. Decrypted details, the password and the text made from them are wiped
 * after use, so several methods carry an exit code to their end instead of returning early.
 */
#include "cli/CliProgram.h"

#include "cli/AttachmentLines.h"
#include "cli/AuditCommand.h"
#include "cli/CommandLine.h"
#include "cli/ExportRecord.h"
#include "cli/ItemMatcher.h"
#include "cli/ListingOrder.h"
#include "cli/PasswordReader.h"
#include "cli/ShownFields.h"
#include "cli/SlowUnlockConsent.h"
#include "cli/TerminalText.h"
#include "cli/VaultLocator.h"
#include "content/FolderTree.h"
#include "content/ItemContent.h"
#include "content/ItemTypes.h"
#include "content/OneTimePassword.h"
#include "content/SecretWipe.h"
#include "formats/VaultFormats.h"
#include "vault/DecryptedItem.h"
#include "vault/KeyDerivationControl.h"
#include "vault/ListedItem.h"
#include "vault/OutputFile.h"

#include <algorithm>
#include <ctime>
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

// One run of one command. run() must come first: it fills m_vault and m_items through openVault(),
// and the command methods rely on both. The command methods also dereference optional parts of the
// command line, such as the item name or the output path, so parsing has to have made sure that
// they are present.
class Program {
public:
    Program(const CommandLine& line, CliProgram::Environment& environment)
        : m_line(line), m_env(environment) {}

    ExitCode run();

private:
    // Returns the code it was given, so that a caller can report and leave in one statement.
    ExitCode fail(ExitCode code, const std::string& message) {
        m_env.err << programName << ": " << message << "\n";
        return code;
    }
    ExitCode openVault();
    bool toStandardOutput() const { return m_line.output && *m_line.output == "-"; }
    ExitCode list();
    ExitCode show();
    ExitCode exportItems();
    Items visibleItems() const { return ListingOrder::visible(m_items); }
    static Items sorted(Items items) { return ListingOrder::sorted(std::move(items)); }
    ExitCode audit();
    // The current code of the item's first one-time password, alone on a line.
    ExitCode oneTimeCode(const ListedItem& item, const nlohmann::json& payload);
    ExitCode saveAttachment();
    // The one item `show` and `attachment` name, or the exit code that says why there is none.
    std::variant<const ListedItem*, ExitCode> namedItem();
    // The words for a failed OutputFile::write of the --output file, which `what` names.
    ExitCode outputFailed(OutputFile::Error error, const std::string& what);
    // Adds the item's attachments to its record when the format holds them, else counts them in
    // `leftOut`; counts those that cannot be read in `unreadable`.
    void addAttachments(const ListedItem& item, ExportRecord& record, std::size_t& leftOut,
                        std::size_t& unreadable);
    static std::string line(const ListedItem& item);
    ExitCode severalFields(const std::string& title, const std::vector<const ShownField*>& chosen);
    std::string jsonOf(const ListedItem& item, bool trashed, const std::vector<ShownField>& fields);

    // Both are references: the parsed line and the environment must outlive this object.
    const CommandLine& m_line;
    CliProgram::Environment& m_env;
    std::shared_ptr<VaultReader> m_vault;
    // The whole list as loaded. Folder paths are worked out from it, while the listing and item
    // lookups go through visibleItems().
    std::vector<std::shared_ptr<ListedItem>> m_items;
    // Filled by run() before the vault is opened, and only for the audit command.
    std::optional<AuditCommand> m_audit;
};

// A title or location on one line of the listing: tabs and line breaks become spaces, other
// controls visible escapes.
std::string oneLine(std::string text) {
    std::ranges::replace_if(
        text, [](char letter) { return letter == '\t' || letter == '\n' || letter == '\r'; }, ' ');
    return TerminalText::visible(text);
}

// Text of the vault quoted in a message.
std::string inQuotes(std::string_view text) {
    // Appended, not a literal plus a temporary: g++ 12 warns wrongly of that at -O3 (-Wrestrict).
    std::string quoted(1, '"');
    quoted += TerminalText::visible(text);
    quoted += '"';
    return quoted;
}

// "1 item", "2 items".
std::string counted(std::size_t count, const char* one, const char* several) {
    return std::to_string(count) + " " + (count == 1 ? one : several);
}

// Names the vault after its folder, for formats that want a title. "/home/me/Main.opvault/" gives
// "Main": the trailing slash leaves an empty file name, so the parent's is used, and then the
// suffix is cut.
std::string folderName(const std::string& path) {
    std::string name = std::filesystem::path(path).lexically_normal().filename().string();
    if (name.empty()) {
        name = std::filesystem::path(path).lexically_normal().parent_path().filename().string();
    }
    for (const std::string_view suffix : {".agilekeychain", ".opvault"}) {
        // The size test keeps a folder called just ".opvault" from ending up with no name.
        if (name.ends_with(suffix) && name.size() > suffix.size()) {
            name.resize(name.size() - suffix.size());
        }
    }
    return name.empty() ? std::string("Vorrel") : name;
}

ExitCode Program::run() {
    if (m_line.command == CommandLine::Command::Export ||
        m_line.command == CommandLine::Command::Attachment) {
        // Refused outputs are refused before the password is asked for.
        if (!m_line.force && !toStandardOutput()) {
            // lstat looks at the entry itself, so a link counts as existing even when its target
            // does not. OutputFile::write is given the force flag too and has its own "exists"
            // error, which covers a file that appears in the meantime.
            struct stat existing{};
            if (::lstat(m_line.output->c_str(), &existing) == 0) {
                return fail(ExitCode::OutputRefused,
                            *m_line.output + " exists; give --force to replace it");
            }
        }
    }
    if (m_line.command == CommandLine::Command::Audit) {
        // An unusable breach list is refused before the password is asked for.
        m_audit.emplace(m_line.breached, m_line.json);
        // The result is a message only when something is wrong; no value means the audit may go
        // on.
        if (const auto problem = m_audit->prepare()) {
            return fail(ExitCode::Failure, *problem);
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
    case CommandLine::Command::Audit:
        return audit();
    case CommandLine::Command::Attachment:
        return saveAttachment();
    // Help and version never get here, as CliProgram::run has answered them.
    default:
        return ExitCode::Usage;
    }
}

// Finds the vault folder, checks what can be checked without a key, then asks for the password,
// unlocks and loads the item list. On success m_vault and m_items are ready. On failure the
// message has been printed and the returned code is the program's exit code.
ExitCode Program::openVault() {
    std::string path;
    // Applies to a path given with --vault; a located vault brings its own host.
    VaultReader::Host host = VaultReader::Host::LocalFolder;
    if (m_line.vaultPath) {
        path = *m_line.vaultPath;
    } else if (const VaultLocator::Search search = VaultLocator::locate(m_env.home);
               search.located) {
        // Only a warning: another vault was found, and the user should know that it is not the
        // remembered one.
        if (!search.missingRemembered.empty()) {
            m_env.err << programName << ": the vault that "
                      << VaultLocator::settingsPath(m_env.home) << " remembers ("
                      << search.missingRemembered << ") is gone; using " << search.located->path
                      << "\n";
        }
        path = search.located->path;
        host = search.located->host;
    } else if (!search.missingRemembered.empty()) {
        return fail(ExitCode::NoVault,
                    "the vault that " + VaultLocator::settingsPath(m_env.home) + " remembers (" +
                        search.missingRemembered +
                        ") is gone, and none is in ~/Dropbox/Apps/1Password; name its folder "
                        "with --vault PATH");
    } else {
        return fail(ExitCode::NoVault,
                    "no vault found in ~/Dropbox (its Apps/1Password folder and its top) and none "
                    "remembered by the viewer; name its folder with --vault PATH");
    }
    std::error_code error;
    // The error_code form does not throw: a path that cannot be examined counts as no folder and
    // gets the message below.
    if (!std::filesystem::is_directory(path, error)) {
        return fail(ExitCode::NoVault, "no vault folder at " + path);
    }
    m_vault = VaultFormats::open(path, host);
    // Not through a link: a link in its place is reported as such when the key file is read.
    if (!std::filesystem::exists(
            std::filesystem::symlink_status(path + "/" + m_vault->keyFileName(), error))) {
        return fail(ExitCode::NoVault,
                    path + " is no vault (an agile keychain or an OPVault): it has no " +
                        m_vault->keyFileName());
    }
    // Checked as soon as the vault's path is known and still before the password is asked for.
    // Standard output is exempt, as it has no path.
    if (m_line.output && !toStandardOutput() && OutputFile::isInside(*m_line.output, path)) {
        return fail(ExitCode::OutputRefused,
                    m_line.command == CommandLine::Command::Export
                        ? "the export file may not lie inside the vault folder"
                        : "the attachment's file may not lie inside the vault folder");
    }
    const auto step = m_vault->prepareUnlock();
    std::expected<void, UnlockError> unlocked;
    if (!step) {
        unlocked = std::unexpected(step.error());
    } else {
        // Consent comes before the password prompt, so nobody types a password for an unlock they
        // then decline. Without consent, the message names --allow-slow-unlock as the way to go
        // on.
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
        // unwrapKey() takes a control for its key derivation; nothing here ever asks this one to
        // cancel.
        KeyDerivationControl uncancelled;
        auto key = (*step)->unwrapKey(*password, uncancelled);
        // Wiped before the result is looked at, so that success and failure are both covered.
        wipeSecret(*password);
        if (key && *key) {
            m_vault->acceptKey(std::move(**key));
            // After unlocking: a format may encrypt the list itself (an OPVault's overviews).
            if (const auto loaded = m_vault->loadItems(); !loaded) {
                if (loaded.error() == ItemListError::IndexIsLink) {
                    return fail(ExitCode::DamagedVault,
                                path + "/" + m_vault->indexFilePath() + linkRefused);
                }
                return fail(ExitCode::DamagedVault, "the item index of " + path + " (" +
                                                        m_vault->indexFilePath() +
                                                        ") cannot be read");
            }
            m_items = m_vault->listedItems();
            return ExitCode::Success;
        }
        // The result has two layers: no result at all is treated as a wrong password, while a
        // result without a key carries its own error.
        unlocked = std::unexpected(key ? key->error() : UnlockError::WrongPassword);
    }
    switch (unlocked.error()) {
    case UnlockError::WrongPassword:
        return fail(ExitCode::WrongPassword, "Wrong password.");
    case UnlockError::KeyFileUnreadable:
        return fail(ExitCode::NoVault, "the key file of " + path + " cannot be read");
    case UnlockError::KeyFileIsLink:
        return fail(ExitCode::NoVault, path + "/" + m_vault->keyFileName() + linkRefused);
    // Leaves the switch for the message after it, which keeps a return on each path out of the
    // method.
    case UnlockError::KeyFileDamaged:
        break;
    }
    return fail(ExitCode::DamagedVault,
                "the key file of " + path + " (" + m_vault->keyFileName() + ") is damaged");
}

// One row of the listing: type, title and location separated by tabs, plus a fourth column for
// trashed items. Title and location lose their own tabs so that the columns stay countable.
std::string Program::line(const ListedItem& item) {
    std::string text = TerminalText::visible(item.type());
    text += '\t';
    text += oneLine(std::string(item.title()));
    text += '\t';
    text += oneLine(std::string(item.urlString()));
    if (item.trashed()) {
        text += "\ttrashed";
    }
    text += '\n';
    return text;
}

ExitCode Program::list() {
    // Without an argument the query is empty text.
    const Items found = sorted(ItemMatcher::matching(visibleItems(), m_line.argument.value_or("")));
    for (const auto& item : found) {
        m_env.out << line(*item);
    }
    // An empty result is a failure only if something was asked for; listing a vault without items
    // succeeds.
    if (found.empty() && m_line.argument && !m_line.argument->empty()) {
        return fail(ExitCode::NotFound, "no item matches \"" + *m_line.argument + "\"");
    }
    return ExitCode::Success;
}

std::variant<const ListedItem*, ExitCode> Program::namedItem() {
    // Found by its identifier, the item is found without sorting them all.
    const Items found = ItemMatcher::named(visibleItems(), *m_line.argument);
    if (found.empty()) {
        return fail(ExitCode::NotFound, "no item matches \"" + *m_line.argument + "\"");
    }
    // Goes to err with the identifier in front, because repeating the command with that identifier
    // is how to settle the choice.
    if (found.size() > 1) {
        m_env.err << programName << ": " << found.size() << " items match \"" << *m_line.argument
                  << "\"; name one by its identifier:\n";
        for (const auto& item : sorted(found)) {
            m_env.err << TerminalText::visible(item->identifier()) << "\t" << line(*item);
        }
        return ExitCode::SeveralMatches;
    }
    // The plain pointer stays valid after the local list is gone, because m_items shares ownership
    // of the items for as long as the program object lives.
    return found.front().get();
}

// Prints one item in one of four ways. After decryption each branch sets a code instead of
// returning, because the field values and the payload are wiped at the end and an early return
// would skip that.
ExitCode Program::show() {
    const auto named = namedItem();
    if (const ExitCode* code = std::get_if<ExitCode>(&named)) {
        return *code;
    }
    const ListedItem& item = *std::get<const ListedItem*>(named);
    const std::string title = inQuotes(item.title());
    // With --json, --field or --totp a folder is treated like any other item and goes on to be
    // decrypted.
    if (isFolderType(item.type()) && !m_line.json && !m_line.field && !m_line.totp) {
        // A folder holds nothing of its own: it shows the items filed in it.
        m_env.out << TerminalText::visible(item.title()) << "\n"
                  << TerminalText::visible(item.type()) << "\n\n";
        Items filed;
        for (const auto& each : visibleItems()) {
            // Only items filed directly in this folder match; those in its subfolders do not.
            if (each->folderIdentifier() == item.identifier()) {
                filed.push_back(each);
            }
        }
        for (const auto& each : sorted(std::move(filed))) {
            m_env.out << line(*each);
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
    // Either source is enough: the item list or the item's own file may carry the mark.
    const bool trashed = item.trashed() || decrypted->trashed.value_or(false);
    ExitCode code = ExitCode::Success;
    const std::string folder = FolderTree(m_items).joinedPathOf(item.folderIdentifier(), " / ");
    // Built for all four ways of showing, and holding its own copies of the values, which is why
    // it is wiped separately from the payload.
    std::vector<ShownField> fields = ShownField::of(item, payload, folder, decrypted->location);
    // The order decides when several options are given: --totp, then --json, then --field.
    if (m_line.totp) {
        code = oneTimeCode(item, payload);
    } else if (m_line.json) {
        std::string text = jsonOf(item, trashed, fields);
        m_env.out << text << "\n";
        wipeSecret(text);
    } else if (m_line.field) {
        // Pointers into fields, which therefore must not grow or be wiped before the output is
        // done.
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
            code = severalFields(title, chosen);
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
        if (trashed) {
            // Below the title and type.
            std::size_t second = text.find('\n');
            // For "Bank\nLogin\n..." the mark goes in after the second line break. A missing first
            // break is passed on as it is, since adding 1 to npos would wrap to 0 and search from
            // the start again.
            second = second == std::string::npos ? second : text.find('\n', second + 1);
            if (second != std::string::npos) {
                text.insert(second + 1, "in the trash\n");
            }
        }
        m_env.out << text;
        wipeSecret(text);
        // The item has been printed by now, so a failure here keeps that output and only changes
        // the exit code.
        if (const auto attachments = item.listAttachments()) {
            m_env.out << AttachmentLines::text(*attachments);
        } else {
            code = fail(ExitCode::Failure, "the attachments of " + title + " cannot be listed");
        }
    }
    // Comes after all branches, since --json, --field and the plain text read these values until
    // then.
    for (ShownField& field : fields) {
        wipeSecret(field.value);
    }
    m_env.out.flush();
    wipeJson(payload);
    return code;
}

// Names the section of each matching field, so the user can tell them apart, but prints no values:
// this goes to err and may end up in a log.
ExitCode Program::severalFields(const std::string& title,
                                const std::vector<const ShownField*>& chosen) {
    m_env.err << programName << ": " << title << " has " << chosen.size() << " fields labelled \""
              << *m_line.field << "\"; --field cannot tell them apart, show prints them all:\n";
    for (const ShownField* field : chosen) {
        m_env.err << "  " << (field->section.empty() ? std::string("(no section)") : field->section)
                  << ": " << field->label << "\n";
    }
    return ExitCode::SeveralMatches;
}

std::string Program::jsonOf(const ListedItem& item, bool trashed,
                            const std::vector<ShownField>& fields) {
    nlohmann::json shown = nlohmann::json::array();
    for (const ShownField& field : fields) {
        shown.push_back({{"section", field.section},
                         {"label", field.label},
                         {"value", field.concealed && !m_line.reveal ? std::string(ShownField::dots)
                                                                     : field.value},
                         {"concealed", field.concealed}});
    }
    const FolderTree folders(m_items);
    const std::string folder = folders.joinedPathOf(item.folderIdentifier(), "/");
    nlohmann::json whole = {
        {"identifier", std::string(item.identifier())},
        {"title", std::string(item.title())},
        {"type", std::string(item.type())},
        {"folder", folder.empty() ? nlohmann::json(nullptr) : nlohmann::json(folder)},
        {"trashed", trashed},
        {"fields", std::move(shown)},
    };
    // With this error handler, bytes that are not valid UTF-8 become replacement characters; the
    // default would throw and print nothing.
    std::string text = whole.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // Clears the tree's copies of the values; the returned text is wiped by show() once it is
    // printed.
    wipeJson(whole);
    return text;
}

ExitCode Program::audit() {
    // run() has created m_audit and opened its breach list by now; this only supplies the items,
    // the current time and the streams.
    return m_audit->run(visibleItems(), std::time(nullptr), m_env.out, m_env.err);
}

ExitCode Program::oneTimeCode(const ListedItem& item, const nlohmann::json& payload) {
    const std::string title = inQuotes(item.title());
    // Must stay alive and unchanged while seed is in use, because seed points into it.
    ItemContent content = readItemContent(listingOf(item), payload);
    const ItemField* seed = nullptr;
    content.forEachField([&seed](const ItemSection&, const ItemField& field) {
        // Later one-time passwords are ignored: the first in field order wins.
        if (seed == nullptr && field.oneTimePassword) {
            seed = &field;
        }
    });
    ExitCode code = ExitCode::Success;
    if (seed == nullptr) {
        code = fail(ExitCode::NotFound, title + " has no one-time password");
    } else if (auto password = OneTimePassword::parse(seed->value); !password) {
        code = fail(ExitCode::Failure, "the one-time password of " + title + " gives no code: " +
                                           OneTimePassword::describe(password.error()));
    } else if (auto digits = password->codeAt(std::time(nullptr)); !digits) {
        password->wipe();
        code =
            fail(ExitCode::Failure, "no code can be made from the one-time password of " + title);
    } else {
        m_env.out << *digits << "\n";
        wipeSecret(*digits);
        password->wipe();
    }
    // After the last use of seed, and reached by each branch above, which is why they set a code
    // and do not return.
    content.wipe();
    return code;
}

// Decrypts the items into records, has the chosen format turn them into one text, writes that and
// reports what is missing. Unreadable items and attachments do not stop the export: the rest is
// written and the exit code is Failure.
ExitCode Program::exportItems() {
    const FolderTree folders(m_items);
    std::vector<ExportRecord::FolderPath> folderPaths;
    // Folder paths are collected apart from the items, so that a format can keep folders in which
    // nothing is filed.
    for (const auto& item : m_items) {
        if (item->type() == regularFolderType) {
            folderPaths.push_back(folders.pathOf(item->identifier()));
        }
    }
    std::vector<ExportRecord> records;
    std::size_t unreadable = 0;
    std::size_t leftOut = 0;
    std::size_t unreadableAttachments = 0;
    // Walks m_items and not visibleItems(): isExported() looks at the type alone, so an item is
    // not dropped for being in the trash.
    for (const auto& item : m_items) {
        if (!ExportRecord::isExported(item->type())) {
            continue;
        }
        auto decrypted = item->decrypt();
        if (!decrypted) {
            ++unreadable;
            m_env.err << programName << ": the item file of " << inQuotes(item->title()) << " ("
                      << TerminalText::visible(item->identifier())
                      << ") cannot be read or decrypted: left out\n";
            continue;
        }
        records.push_back(ExportRecord::from(*item, *decrypted, folders));
        // The record has been built from the details by now, so this copy can go before the next
        // item is decrypted.
        wipeJson(decrypted->details);
        // The reference to the last record is good for this call only; the next push_back may move
        // the records.
        addAttachments(*item, records.back(), leftOut, unreadableAttachments);
    }
    std::string text = m_line.format->write(records, folderPaths, folderName(m_vault->path()));
    // A format may have no such function. It has to be asked here, while the records still hold
    // their contents, although its lines are printed only after a successful write.
    const std::vector<std::string> notCarried = m_line.format->leftOut != nullptr
                                                    ? m_line.format->leftOut(records)
                                                    : std::vector<std::string>();
    std::expected<void, OutputFile::Error> written;
    if (toStandardOutput()) {
        m_env.out << text;
        m_env.out.flush();
        // Flushed first, because an error such as a full disk or a closed pipe may show only when
        // the buffer is written out.
        if (!m_env.out) {
            written = std::unexpected(OutputFile::Error::WriteFailed);
        }
    } else {
        written = OutputFile::write(*m_line.output, text, m_vault->path(), m_line.force);
    }
    // Text and records are wiped before the result is looked at, so a failed write leaves by the
    // same clean-up.
    wipeSecret(text);
    for (ExportRecord& record : records) {
        record.wipe();
    }
    const std::string where = toStandardOutput() ? "standard output" : *m_line.output;
    if (!written) {
        return outputFailed(written.error(), "the export file");
    }
    for (const std::string& lost : notCarried) {
        m_env.err << programName << ": " << lost << "\n";
    }
    // On err even when writing to a file, because with "-" standard output is the export itself
    // and an extra line would spoil it.
    m_env.err << programName << ": wrote " << counted(records.size(), "item", "items") << " to "
              << where
              << ". WARNING: the file holds every password and secret of the vault in clear "
                 "text, readable by anyone who can read the file; import it, then delete it.\n";
    // Not counted as a failure: the format cannot hold attachments, so the message names the other
    // ways to get them and the exit code is unaffected.
    if (leftOut > 0) {
        m_env.err << programName << ": " << leftOut << " attachments are not in " << where
                  << ": the " << m_line.format->name
                  << " format cannot hold attachments; keepass-xml holds them, and "
                     "\"vorrel-cli attachment\" saves each one.\n";
    }
    // The output is written and stays in place; the code tells a script that it is incomplete. If
    // attachments failed as well, only the items are totalled here, but each attachment was named
    // when it failed.
    if (unreadable > 0) {
        return fail(ExitCode::Failure,
                    unreadable == 1 ? "1 item could not be read and is missing from " + where
                                    : std::to_string(unreadable) +
                                          " items could not be read and are missing from " + where);
    }
    if (unreadableAttachments > 0) {
        return fail(ExitCode::Failure, std::to_string(unreadableAttachments) +
                                           " attachments could not be read and are missing from " +
                                           *m_line.output);
    }
    return ExitCode::Success;
}

void Program::addAttachments(const ListedItem& item, ExportRecord& record, std::size_t& leftOut,
                             std::size_t& unreadable) {
    const auto attachments = item.listAttachments();
    // Counts and reports in one place, so that each loss named on err is also in the caller's
    // total.
    const auto cannotRead = [&](const std::string& which) {
        ++unreadable;
        m_env.err << programName << ": " << which << " of " << inQuotes(item.title()) << " ("
                  << item.identifier() << ") cannot be read or decrypted: left out\n";
    };
    if (!attachments) {
        // The list itself failed, so the number of attachments is unknown and the whole item
        // counts as one loss.
        cannotRead("the attachments");
        return;
    }
    std::vector<std::string> fileNames;
    for (const ItemAttachment& attachment : *attachments) {
        // Asked first, so that for such a format nothing is decrypted just to be thrown away;
        // damaged attachments are part of this count too.
        if (!m_line.format->holdsAttachments) {
            ++leftOut;
        } else if (attachment.damaged) {
            cannotRead("the attachment " + attachment.identifier);
        } else if (auto contents = item.readAttachment(attachment)) {
            record.attachments.push_back(
                {attachment.fileName, std::string(contents->begin(), contents->end())});
            // Grows in step with record.attachments, so the same index means the same attachment
            // in both. This needs the record to arrive without attachments and skipped ones to be
            // added to neither list.
            fileNames.push_back(attachment.fileName);
        } else {
            cannotRead("the attachment \"" + attachment.fileName + "\"");
        }
    }
    // Done after the loop because a unique name depends on the names before it. Only attachments
    // that were read take part, so a lost one does not cause a " (2)".
    const std::vector<std::string> names = AttachmentLines::uniqueNames(fileNames);
    for (std::size_t index = 0; index < names.size(); ++index) {
        record.attachments[index].name = names[index];
    }
}

ExitCode Program::saveAttachment() {
    const auto named = namedItem();
    if (const ExitCode* code = std::get_if<ExitCode>(&named)) {
        return *code;
    }
    const ListedItem& item = *std::get<const ListedItem*>(named);
    const std::string title = inQuotes(item.title());
    const auto attachments = item.listAttachments();
    if (!attachments) {
        return fail(ExitCode::Failure, "the attachments of " + title + " cannot be listed");
    }
    // The pointers lead into the attachment list above, which has to live until the contents have
    // been read.
    const auto chosen = AttachmentLines::named(*attachments, *m_line.attachmentName);
    if (chosen.empty()) {
        return fail(ExitCode::NotFound,
                    title + " has no attachment named " + inQuotes(*m_line.attachmentName));
    }
    if (chosen.size() > 1) {
        m_env.err << programName << ": " << title << " has " << chosen.size()
                  << " attachments named \"" << *m_line.attachmentName
                  << "\"; name one by its identifier:\n";
        for (const ItemAttachment* attachment : chosen) {
            // The identifier comes first because it works as the attachment's name on the next try
            // and is matched before file names are.
            m_env.err << attachment->identifier << "\t" << attachment->fileName << "\n";
        }
        return ExitCode::SeveralMatches;
    }
    auto contents = item.readAttachment(*chosen.front());
    if (!contents) {
        return fail(ExitCode::Failure, "the attachment " + inQuotes(chosen.front()->fileName) +
                                           " of " + title + " cannot be read or decrypted");
    }
    const auto written = OutputFile::write(
        *m_line.output,
        std::string_view(reinterpret_cast<const char*>(contents->data()), contents->size()),
        m_vault->path(), m_line.force);
    if (!written) {
        return outputFailed(written.error(), "the attachment's file");
    }
    m_env.err << programName << ": wrote " << contents->size() << " bytes to " << *m_line.output
              << "\n";
    return ExitCode::Success;
}

// Refusals, where the target is left as it was, get OutputRefused; a write that was tried and
// failed gets Failure. A script can thus tell a wrong path from a full disk.
ExitCode Program::outputFailed(OutputFile::Error error, const std::string& what) {
    switch (error) {
    case OutputFile::Error::Exists:
        return fail(ExitCode::OutputRefused,
                    *m_line.output + " exists; give --force to replace it");
    case OutputFile::Error::InsideVault:
        return fail(ExitCode::OutputRefused, what + " may not lie inside the vault folder");
    case OutputFile::Error::NotRegularFile:
        return fail(ExitCode::OutputRefused,
                    *m_line.output + " is no regular file; it is not replaced");
    case OutputFile::Error::WriteFailed:
        break;
    }
    return fail(ExitCode::Failure,
                (toStandardOutput() ? std::string("standard output") : *m_line.output) +
                    " cannot be written");
}

} // namespace

// Help and version are answered here because they need neither a vault nor a password. Arguments
// that do not parse end with the usage code and a pointer to --help.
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
    // The program keeps references to the parsed line and to the environment; both are locals of
    // this function and so outlive it.
    Program program(*line, environment);
    return program.run();
}
