#pragma once

#include "cli/ExitCode.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class BreachedPasswordFile;
class ListedItem;

// `vorrel-cli audit`: every login and password item decrypted and assessed (content/HealthAudit),
// then the report as text or JSON. Prints no password.
class AuditCommand {
public:
    AuditCommand(std::optional<std::string> breachedPath, bool json);
    ~AuditCommand();

    // Opens the breach list, before the master password is asked for; the message on failure.
    std::optional<std::string> prepare();

    // `now` in Unix seconds. Unreadable items are named on `err` and left out (exit 1).
    ExitCode run(const std::vector<std::shared_ptr<ListedItem>>& items, std::int64_t now,
                 std::ostream& out, std::ostream& err);

private:
    std::optional<std::string> m_breachedPath;
    bool m_json;
    std::unique_ptr<BreachedPasswordFile> m_breaches;
};
