/*
 * Turns a finished health report into plain text or JSON. Both forms take their totals from the
 * report's own counting methods and then walk its entries in the order given. The text form joins
 * an entry's findings into one tab-separated line, while the JSON form keeps them as separate
 * values. Where something was not checked or is not known, the text leaves it out and the JSON
 * says null, so neither shows a misleading zero.
 */
#include "cli/AuditReportText.h"

#include "cli/ExportRecord.h"
#include "cli/TerminalText.h"

namespace {

// The date is the first ten characters of an ISO time: "2024-03-05T10:00:00Z" gives "2024-03-05".
std::string dateOf(std::int64_t seconds) {
    const std::string iso = ExportRecord::isoTime(seconds);
    return iso.substr(0, 10);
}

// Collects findings in a fixed order, and several can apply to one entry. A login gets a remark on
// one-time codes either way; another type gets one only when it has a code, so its result can be
// empty.
std::string findings(const HealthAudit::Entry& entry) {
    std::vector<std::string> found;
    if (!entry.hasPassword) {
        found.emplace_back("no password");
    }
    if (entry.weak) {
        found.push_back("weak (score " + std::to_string(entry.strength.score) + " of 4, " +
                        PasswordStrength::crackTimeWords(entry.strength.crackSeconds) +
                        " to crack)");
    }
    if (entry.reused()) {
        found.push_back("reused (group " + std::to_string(entry.reuseGroup) + ", " +
                        std::to_string(entry.sharedBy) + " items)");
    }
    if (entry.old) {
        found.push_back("old (unchanged since " + dateOf(entry.passwordChanged) + ")");
    }
    for (const std::string& website : entry.insecureWebsites) {
        found.push_back("http (" + website + ")");
    }
    // The count is dereferenced behind breached(), which must therefore hold only when
    // timesBreached has a value.
    if (entry.breached()) {
        found.push_back("breached (seen " + std::to_string(*entry.timesBreached) + " times)");
    }
    if (entry.hasOneTimePassword) {
        found.emplace_back("one-time code");
    } else if (entry.isLogin) {
        found.emplace_back("no one-time code");
    }
    std::string text;
    for (const std::string& finding : found) {
        // The separator is added only once there is text before it, so a single finding stands
        // without "; ".
        text += text.empty() ? "" : "; ";
        text += finding;
    }
    return text;
}

std::string oneLine(std::string text) {
    for (char& letter : text) {
        if (letter == '\t' || letter == '\n' || letter == '\r') {
            // A tab separates the columns of the report and a line break ends its rows, so neither
            // may survive inside a title.
            letter = ' ';
        }
    }
    // Titles come from the vault: nothing a terminal would obey.
    return TerminalText::visible(text);
}

} // namespace

std::string AuditReportText::text(const HealthAudit::Report& report) {
    std::string text = std::to_string(report.entries.size()) + " logins and passwords audited\n";
    text += "weak: " + std::to_string(report.weakCount()) + "\n";
    text += "reused: " + std::to_string(report.reusedCount()) + " in " +
            std::to_string(report.reuseGroupCount()) + " groups\n";
    text += "unchanged for over three years: " + std::to_string(report.oldCount()) + "\n";
    text += "on http:// websites: " + std::to_string(report.insecureCount()) + "\n";
    text += "with a one-time code: " + std::to_string(report.withOneTimePasswordCount()) +
            "; logins without: " + std::to_string(report.loginsWithoutOneTimePasswordCount()) +
            "\n";
    // Without a breach list the line is missing altogether; "breached: 0" would claim a check that
    // did not happen.
    if (report.breachChecked) {
        text += "breached: " + std::to_string(report.breachedCount()) + "\n";
    }
    text += "\n";
    for (const HealthAudit::Entry& entry : report.entries) {
        // Three columns: title, type, findings. The last is empty when nothing was found, but its
        // tab remains, so a script can split each row the same way.
        text += oneLine(entry.title) + "\t" + entry.type + "\t" + findings(entry) + "\n";
    }
    return text;
}

nlohmann::json AuditReportText::json(const HealthAudit::Report& report) {
    nlohmann::json items = nlohmann::json::array();
    for (const HealthAudit::Entry& entry : report.entries) {
        nlohmann::json item = {
            {"identifier", entry.identifier},
            {"title", entry.title},
            {"type", entry.type},
            {"hasPassword", entry.hasPassword},
            {"weak", entry.weak},
            {"reused", entry.reused()},
            {"reuseGroup", entry.reuseGroup},
            {"sharedBy", entry.sharedBy},
            {"old", entry.old},
            {"insecureWebsites", entry.insecureWebsites},
            {"oneTimePassword", entry.hasOneTimePassword},
        };
        // An entry without a password gets null, so that a score of 0 still means a very weak
        // password and not a missing one.
        item["strength"] =
            entry.hasPassword
                ? nlohmann::json{{"score", entry.strength.score},
                                 {"entropyBits", entry.strength.entropyBits},
                                 {"crackTime",
                                  PasswordStrength::crackTimeWords(entry.strength.crackSeconds)}}
                : nlohmann::json(nullptr);
        // A time of 0 or less stands for an unknown date and becomes null instead of a day in
        // 1970.
        item["passwordChanged"] = entry.passwordChanged > 0
                                      ? nlohmann::json(ExportRecord::isoTime(entry.passwordChanged))
                                      : nlohmann::json(nullptr);
        // Null means that no count exists, which differs from a count of 0.
        item["timesBreached"] =
            entry.timesBreached ? nlohmann::json(*entry.timesBreached) : nlohmann::json(nullptr);
        items.push_back(std::move(item));
    }
    nlohmann::json summary = {
        {"audited", report.entries.size()},
        {"weak", report.weakCount()},
        {"reused", report.reusedCount()},
        {"reuseGroups", report.reuseGroupCount()},
        {"old", report.oldCount()},
        {"insecureWebsites", report.insecureCount()},
        {"withOneTimePassword", report.withOneTimePasswordCount()},
        {"loginsWithoutOneTimePassword", report.loginsWithoutOneTimePasswordCount()},
    };
    // Follows the same rule as the text form: a number only if a breach list was used. The key is
    // present either way, so readers need not test for it.
    summary["breached"] =
        report.breachChecked ? nlohmann::json(report.breachedCount()) : nlohmann::json(nullptr);
    return {{"summary", summary}, {"items", items}};
}
