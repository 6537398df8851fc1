/*
 * Judges stored passwords in three steps that must run in order. item() pulls the password,
 * websites and dates out of a payload, assess() turns them into an entry that holds a digest in
 * place of the password, and report() compares the digests across entries to find reuse. The
 * counts of a report are worked out afresh from its entries on every call.
 */
#include "content/HealthAudit.h"

#include "content/BreachedPasswordFile.h"
#include "content/ItemContent.h"
#include "content/ItemTypes.h"
#include "content/SecretWipe.h"

#include <algorithm>
#include <array>
#include <openssl/evp.h>

namespace {

bool isPlainHttp(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    return url.size() > scheme.size() &&
           std::ranges::equal(url.substr(0, scheme.size()), scheme, [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

std::string digestOf(std::string_view password) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(password.data(), password.size(), digest.data(), &length, EVP_sha256(), nullptr);
    // SHA-256 fills 32 bytes of the larger buffer, and only those are kept, as raw bytes rather
    // than hexadecimal.
    std::string bytes(reinterpret_cast<const char*>(digest.data()), length);
    std::ranges::fill(digest, 0);
    return bytes;
}

template <class Test> int countIf(const std::vector<HealthAudit::Entry>& entries, Test test) {
    return static_cast<int>(std::ranges::count_if(entries, test));
}

} // namespace

void HealthAudit::Item::wipe() {
    wipeSecret(password);
}

bool HealthAudit::isAudited(std::string_view type) {
    return categoryOf(type) == ItemType::Category::Login || type == "passwords.Password";
}

HealthAudit::Item HealthAudit::item(const ItemListing& listing, std::string identifier,
                                    const nlohmann::json& payload, std::int64_t createdAt,
                                    std::int64_t updatedAt) {
    Item audited;
    audited.identifier = std::move(identifier);
    audited.title = listing.title;
    audited.type = listing.type;
    ItemContent content = readItemContent(listing, payload);
    audited.isLogin = content.isLogin;
    // The first matching field wins even when its value is empty; later ones are ignored.
    bool passwordFound = false;
    content.forEachField([&](const ItemSection&, const ItemField& field) {
        if (field.oneTimePassword) {
            audited.hasOneTimePassword = true;
        }
        if (field.role == ItemField::Role::Website ||
            field.role == ItemField::Role::FurtherWebsite) {
            audited.websites.push_back(field.value);
        }
        // A login's password is its form's; a password item's is its member of that name.
        const bool isPassword =
            content.isLogin ? field.role == ItemField::Role::Password : field.name == "password";
        if (!passwordFound && isPassword) {
            audited.password = field.value;
            passwordFound = true;
        }
    });
    // The listing's location stands in only for a login whose fields gave no website.
    if (audited.websites.empty() && content.isLogin && !listing.location.empty()) {
        audited.websites.push_back(listing.location);
    }
    std::int64_t changed = 0;
    for (const ItemContent::OldPassword& old : content.passwordHistory) {
        changed = std::max(changed, old.time);
    }
    // The newest time in the password history counts: times 100 and 300 give 300. Without a
    // positive one, the item's update time is used, then its creation time, which may itself be 0.
    audited.passwordChanged = changed > 0 ? changed : (updatedAt > 0 ? updatedAt : createdAt);
    // Everything needed has been copied out by now, so the parsed content can be wiped.
    content.wipe();
    return audited;
}

// Wipes the item's password before returning, so assess an item only once. An entry without a
// password keeps the defaults for strength, age and breaches, but its websites are still checked.
HealthAudit::Entry HealthAudit::assess(Item& item, std::int64_t now,
                                       const BreachedPasswordFile* breaches) {
    Entry entry;
    entry.identifier = item.identifier;
    entry.title = item.title;
    entry.type = item.type;
    entry.isLogin = item.isLogin;
    entry.hasOneTimePassword = item.hasOneTimePassword;
    entry.passwordChanged = item.passwordChanged;
    entry.hasPassword = !item.password.empty();
    if (entry.hasPassword) {
        entry.strength = PasswordStrength::of(item.password);
        entry.weak = entry.strength.isWeak();
        entry.m_digest = digestOf(item.password);
        if (breaches != nullptr) {
            // Stays empty when the list could not be read, which differs from 0 for a password it
            // does not hold.
            entry.timesBreached = breaches->timesSeen(item.password);
        }
        // An unknown time (0) never counts as old, and neither does an age of exactly
        // oldAfterSeconds.
        entry.old = item.passwordChanged > 0 && now - item.passwordChanged > oldAfterSeconds;
    }
    for (const std::string& website : item.websites) {
        if (isPlainHttp(website)) {
            entry.insecureWebsites.push_back(website);
        }
    }
    item.wipe();
    return entry;
}

HealthAudit::Report HealthAudit::report(std::vector<Entry> entries, bool breachChecked) {
    // Must come before the digests are gathered: byDigest keeps positions in this vector and views
    // into its strings, and sorting later would upset both. Titles compare byte by byte, and equal
    // ones keep their given order.
    std::ranges::stable_sort(
        entries, [](const Entry& left, const Entry& right) { return left.title < right.title; });
    // The digests stay in the entries; the groups refer to them.
    std::vector<std::pair<std::string_view, std::size_t>> byDigest;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // Entries without a password are left out, or they would all pass for sharing one.
        if (entries[index].hasPassword) {
            byDigest.emplace_back(entries[index].m_digest, index);
        }
    }
    // Orders by digest and then by index, which puts equal digests side by side and each group's
    // members in entry order.
    std::ranges::sort(byDigest);
    std::vector<std::vector<std::size_t>> groups;
    // Each pass takes one run of equal digests. With (a,1), (a,4), (b,3), the first run covers 0
    // to 2 and sets sharedBy to 2 for entries 1 and 4; the second sets it to 1 for entry 3 and
    // forms no group.
    for (std::size_t first = 0; first < byDigest.size();) {
        std::size_t last = first;
        while (last < byDigest.size() && byDigest[last].first == byDigest[first].first) {
            ++last;
        }
        std::vector<std::size_t> members;
        for (std::size_t at = first; at < last; ++at) {
            members.push_back(byDigest[at].second);
            entries[byDigest[at].second].sharedBy = static_cast<int>(last - first);
        }
        if (members.size() > 1) {
            groups.push_back(std::move(members));
        }
        first = last;
    }
    // Numbered in the order of their first entry (members are in entry order already).
    std::ranges::sort(
        groups, [](const auto& left, const auto& right) { return left.front() < right.front(); });
    for (std::size_t group = 0; group < groups.size(); ++group) {
        for (const std::size_t index : groups[group]) {
            // Numbers start at 1 and have no gaps, so reuseGroupCount can take the highest as the
            // number of groups.
            entries[index].reuseGroup = static_cast<int>(group + 1);
        }
    }
    // The views point into the digests, so they are dropped before those are wiped.
    byDigest.clear();
    for (Entry& entry : entries) {
        wipeSecret(entry.m_digest);
        entry.m_digest.clear();
    }
    Report result;
    result.entries = std::move(entries);
    result.breachChecked = breachChecked;
    return result;
}

int HealthAudit::Report::weakCount() const {
    return countIf(entries, [](const Entry& entry) { return entry.weak; });
}
int HealthAudit::Report::reusedCount() const {
    return countIf(entries, [](const Entry& entry) { return entry.reused(); });
}
int HealthAudit::Report::reuseGroupCount() const {
    int groups = 0;
    for (const Entry& entry : entries) {
        groups = std::max(groups, entry.reuseGroup);
    }
    return groups;
}
int HealthAudit::Report::oldCount() const {
    return countIf(entries, [](const Entry& entry) { return entry.old; });
}
int HealthAudit::Report::insecureCount() const {
    // Counts entries, not addresses: one with three plain HTTP websites adds 1.
    return countIf(entries, [](const Entry& entry) { return !entry.insecureWebsites.empty(); });
}
int HealthAudit::Report::withOneTimePasswordCount() const {
    return countIf(entries, [](const Entry& entry) { return entry.hasOneTimePassword; });
}
int HealthAudit::Report::loginsWithoutOneTimePasswordCount() const {
    return countIf(entries,
                   [](const Entry& entry) { return entry.isLogin && !entry.hasOneTimePassword; });
}
int HealthAudit::Report::breachedCount() const {
    return countIf(entries, [](const Entry& entry) { return entry.breached(); });
}
