#pragma once

#include "content/ItemListing.h"
#include "content/PasswordStrength.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class BreachedPasswordFile;

// The health of a vault's passwords, for a person about to move to another manager: which are
// weak, used by several items, unchanged for years, sent to plain-http sites, found in breaches,
// and which logins have a one-time code. Needs no Qt, so the viewer's report and
// `vorrel-cli audit` give the same findings.
//
// An item is read (item()), then assessed (assess(), the costly step, safe on any thread), then
// the entries are gathered into a report (report(), which finds the reused passwords). No entry
// or report holds a password: only a digest of it until report() has grouped them.
class HealthAudit {
public:
    // What an audit reads of one item.
    struct Item {
        std::string identifier;
        std::string title;
        std::string type;
        bool isLogin = false;
        std::string password;
        std::vector<std::string> websites;
        bool hasOneTimePassword = false;
        // When the password was last changed, as well as the vault tells (Unix seconds, 0 when
        // it does not): the latest password history entry, else the item's last change, else
        // its creation. The item's own times are when the password was set at the latest.
        std::int64_t passwordChanged = 0;

        void wipe();
    };

    struct Entry {
        std::string identifier;
        std::string title;
        std::string type;
        bool isLogin = false;
        bool hasPassword = false;
        PasswordStrength strength;
        bool weak = false;
        // How many audited items share this password (1: none other); the groups are numbered
        // from 1 in order of their first item, 0 for an unshared password.
        int sharedBy = 0;
        int reuseGroup = 0;
        std::int64_t passwordChanged = 0;
        bool old = false;
        // The item's websites that are plain http.
        std::vector<std::string> insecureWebsites;
        bool hasOneTimePassword = false;
        // How often the breach list saw the password: empty without a list (or on a read error).
        std::optional<std::uint64_t> timesBreached;

        bool reused() const { return sharedBy > 1; }
        bool breached() const { return timesBreached.value_or(0) > 0; }

    private:
        friend class HealthAudit;
        std::string m_digest;
    };

    struct Report {
        std::vector<Entry> entries;
        bool breachChecked = false;

        int weakCount() const;
        int reusedCount() const;
        int reuseGroupCount() const;
        int oldCount() const;
        int insecureCount() const;
        int withOneTimePasswordCount() const;
        int loginsWithoutOneTimePasswordCount() const;
        int breachedCount() const;
    };

    // A password unchanged for longer than this is old: three years.
    static constexpr std::int64_t oldAfterSeconds = 3 * 365 * 24 * 3600 + 24 * 3600;

    // Whether items of `type` are audited: logins and password items.
    static bool isAudited(std::string_view type);

    // What the audit needs of a decrypted item (readItemContent's login rules); `createdAt` and
    // `updatedAt` are the item's times (0 when unknown).
    static Item item(const ItemListing& listing, std::string identifier,
                     const nlohmann::json& payload, std::int64_t createdAt, std::int64_t updatedAt);

    // The findings for one item at Unix time `now`; `breaches` may be null. Wipes the item's
    // password.
    static Entry assess(Item& item, std::int64_t now, const BreachedPasswordFile* breaches);

    // The entries with their reused passwords grouped, sorted by title.
    static Report report(std::vector<Entry> entries, bool breachChecked);
};
