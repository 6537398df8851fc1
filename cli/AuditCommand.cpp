/*
 * Checks the logins and passwords of a vault and prints a health report. prepare() opens the
 * optional breach list and must come before run(), which otherwise assesses without one. run()
 * decrypts one item after another, reduces each to an assessed entry and wipes the decrypted JSON
 * before going on. The report goes to one stream and complaints to the other, so the report can be
 * piped.
 */
#include "cli/AuditCommand.h"

#include "cli/AuditReportText.h"
#include "content/BreachedPasswordFile.h"
#include "content/HealthAudit.h"
#include "content/ItemListing.h"
#include "content/SecretWipe.h"
#include "vault/DecryptedItem.h"
#include "vault/ListedItem.h"

AuditCommand::AuditCommand(std::optional<std::string> breachedPath, bool json)
    : m_breachedPath(std::move(breachedPath)), m_json(json) {}

// Defined here because the header only declares BreachedPasswordFile, and destroying the
// unique_ptr needs the complete type.
AuditCommand::~AuditCommand() = default;

std::optional<std::string> AuditCommand::prepare() {
    if (!m_breachedPath) {
        return std::nullopt;
    }
    auto opened = BreachedPasswordFile::open(*m_breachedPath);
    if (!opened) {
        switch (opened.error()) {
        case BreachedPasswordFile::Error::CannotOpen:
            return *m_breachedPath + " cannot be opened";
        case BreachedPasswordFile::Error::NotARegularFile:
            return *m_breachedPath + " is no regular file";
        case BreachedPasswordFile::Error::NotAHashList:
            return *m_breachedPath + " is no list of SHA-1 hashes (HASH:COUNT lines)";
        }
    }
    // Stays null when no path was given; run() reads that as "breaches not checked".
    m_breaches = std::make_unique<BreachedPasswordFile>(std::move(*opened));
    return std::nullopt;
}

ExitCode AuditCommand::run(const std::vector<std::shared_ptr<ListedItem>>& items, std::int64_t now,
                           std::ostream& out, std::ostream& err) {
    std::vector<HealthAudit::Entry> entries;
    std::size_t unreadable = 0;
    for (const auto& listed : items) {
        // Items in the trash are on their way out already.
        if (!HealthAudit::isAudited(listed->type()) || listingOf(*listed).trashed) {
            continue;
        }
        auto decrypted = listed->decrypt();
        if (!decrypted) {
            // One bad item does not end the audit; the count only turns the exit code into a
            // failure at the end.
            ++unreadable;
            err << "vorrel-cli: the item file of \"" << listed->title() << "\" ("
                << listed->identifier() << ") cannot be read or decrypted: left out\n";
            continue;
        }
        // An item without a creation or change time gets 0 for it.
        HealthAudit::Item item = HealthAudit::item(
            listingOf(*listed), std::string(listed->identifier()), decrypted->details,
            decrypted->createdAt.value_or(0), decrypted->updatedAt.value_or(0));
        // Wiped only now, since the audit item above is built from these details.
        wipeJson(decrypted->details);
        entries.push_back(HealthAudit::assess(item, now, m_breaches.get()));
    }
    const HealthAudit::Report report =
        HealthAudit::report(std::move(entries), m_breaches != nullptr);
    if (m_json) {
        out << AuditReportText::json(report).dump(2) << "\n";
    } else {
        out << AuditReportText::text(report);
    }
    // Flushed before the closing complaint, so that on a shared terminal the report comes first.
    out.flush();
    if (unreadable > 0) {
        err << "vorrel-cli: " << unreadable << " items could not be read and are missing from "
            << "the report\n";
        return ExitCode::Failure;
    }
    return ExitCode::Success;
}
