#pragma once

#include "content/HealthAudit.h"

#include <nlohmann/json.hpp>
#include <string>

// The health report in vorrel-cli's words: a summary, then one line per item with what was
// found ("weak", "reused", "old", "http", "breached", "no one-time code"), or as JSON.
struct AuditReportText {
    static std::string text(const HealthAudit::Report& report);
    static nlohmann::json json(const HealthAudit::Report& report);
};
