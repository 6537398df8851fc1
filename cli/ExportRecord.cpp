#include "cli/ExportRecord.h"

#include "cli/SecretWipe.h"
#include "content/DictionaryDescription.h"
#include "content/ItemContent.h"
#include "content/WebFormFields.h"
#include "vault/DecryptedItem.h"
#include "vault/JsonMember.h"
#include "vault/ListedItem.h"

#include <array>
#include <ctime>
#include <set>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view loginType = "webforms.WebForm";

ExportRecord::Kind kindOf(std::string_view type) {
    if (type == loginType) {
        return ExportRecord::Kind::Login;
    }
    if (type == "securenotes.SecureNote") {
        return ExportRecord::Kind::SecureNote;
    }
    if (type == "wallet.financial.CreditCard") {
        return ExportRecord::Kind::Card;
    }
    if (type == "identities.Identity") {
        return ExportRecord::Kind::Identity;
    }
    return ExportRecord::Kind::Other;
}

std::string textOf(const nlohmann::json& object, const char* name) {
    const std::string* text = stringMember(object, name);
    return text == nullptr ? std::string() : *text;
}

// Labels stay unique within a record (KeePass keys its strings by them): a repeated label gets
// " (2)", " (3)" and so on; the standard column names count as taken.
class LabelSet {
public:
    LabelSet() : m_taken{"Title", "UserName", "Password", "URL", "Notes"} {}

    std::string unique(std::string label) {
        if (label.empty()) {
            label = "field";
        }
        std::string candidate = label;
        for (int count = 2; !m_taken.insert(candidate).second; ++count) {
            candidate = label + " (" + std::to_string(count) + ")";
        }
        return candidate;
    }

private:
    std::set<std::string> m_taken;
};

// The "fields" of a web form other than the username and password taken for the columns, and
// other than buttons ("I") and check boxes ("C"), which are parts of the page, not of the login.
void addFormFields(const nlohmann::json& payload, const WebFormFields& form, ExportRecord& record,
                   LabelSet& labels) {
    const nlohmann::json* fields = arrayMember(payload, "fields");
    if (fields == nullptr) {
        return;
    }
    bool usernameTaken = !form.username.has_value();
    bool passwordTaken = !form.password.has_value();
    for (const auto& element : *fields) {
        const std::string* value = stringMember(element, "value");
        if (value == nullptr || value->empty()) {
            continue;
        }
        const std::string name = textOf(element, "name");
        const std::string type = textOf(element, "type");
        const std::string designation = textOf(element, "designation");
        if (!usernameTaken && *value == *form.username &&
            (name == "username" || designation == "username")) {
            usernameTaken = true;
            continue;
        }
        if (!passwordTaken && *value == *form.password &&
            (name == "password" || designation == "password")) {
            passwordTaken = true;
            continue;
        }
        if (type == "I" || type == "C") {
            continue;
        }
        record.fields.push_back({name, labels.unique(name), *value, type == "P"});
    }
}

void readAddress(const nlohmann::json& payload, ExportRecord::Address& address) {
    const auto fromObject = [&address](const nlohmann::json& object) {
        address = {textOf(object, "street"), textOf(object, "city"), textOf(object, "state"),
                   textOf(object, "zip"), textOf(object, "country")};
    };
    if (const nlohmann::json* sections = arrayMember(payload, "sections")) {
        for (const auto& section : *sections) {
            const nlohmann::json* fields = arrayMember(section, "fields");
            for (const auto& field : fields == nullptr ? nlohmann::json::array() : *fields) {
                const nlohmann::json* value = objectMember(field, "v");
                if (textOf(field, "k") == "address" && value != nullptr) {
                    fromObject(*value);
                    return;
                }
            }
        }
    }
    address = {textOf(payload, "address1"), textOf(payload, "city"), textOf(payload, "state"),
               textOf(payload, "zip"), textOf(payload, "country")};
}

// A time stamp in whole seconds; 0 for anything else.
// Times the exports carry: after 1970 and before the year 5138; 0 (unknown) otherwise.
std::int64_t plausibleSeconds(double seconds) {
    return seconds > 0 && seconds < 1e11 ? static_cast<std::int64_t>(seconds) : 0;
}

std::int64_t secondsOf(const nlohmann::json* value) {
    if (value == nullptr || !value->is_number()) {
        return 0;
    }
    return plausibleSeconds(value->get<double>());
}

std::int64_t secondsOf(std::optional<std::int64_t> value) {
    return value ? plausibleSeconds(static_cast<double>(*value)) : 0;
}

} // namespace

std::string ExportRecord::isoTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[40] = {};
    if (gmtime_r(&time, &utc) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc) == 0) {
        return {};
    }
    return text;
}

bool ExportRecord::isExported(std::string_view type) {
    return type != "system.Tombstone" && !type.starts_with("system.folder.");
}

std::string ExportRecord::groupName(std::string_view type) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 17> names{{
        {"webforms.WebForm", "Logins"},
        {"passwords.Password", "Passwords"},
        {"securenotes.SecureNote", "Secure Notes"},
        {"wallet.financial.CreditCard", "Credit Cards"},
        {"wallet.financial.BankAccountUS", "Bank Accounts"},
        {"identities.Identity", "Identities"},
        {"wallet.computer.License", "Software Licenses"},
        {"wallet.computer.Router", "Wireless Routers"},
        {"wallet.computer.Database", "Databases"},
        {"wallet.computer.UnixServer", "Servers"},
        {"wallet.government.Passport", "Passports"},
        {"wallet.government.DriversLicense", "Driver Licenses"},
        {"wallet.government.SsnUS", "Social Security Numbers"},
        {"wallet.membership.Membership", "Memberships"},
        {"wallet.membership.RewardProgram", "Reward Programs"},
        {"wallet.onlineservices.Email.v2", "Email Accounts"},
        {"wallet.onlineservices.GenericAccount", "Accounts"},
    }};
    for (const auto& [known, name] : names) {
        if (type == known) {
            return name;
        }
    }
    return type.empty() ? std::string("Other") : std::string(type);
}

ExportRecord ExportRecord::from(const ListedItem& item, const DecryptedItem& decrypted,
                                const std::string& folder) {
    ExportRecord record;
    record.identifier = item.identifier();
    record.type = item.type();
    record.kind = kindOf(item.type());
    record.title = item.title();
    record.folder = folder;
    record.trashed = decrypted.trashed.value_or(false);
    record.group = record.trashed ? "Trash" : groupName(item.type());
    record.createdAt = secondsOf(decrypted.createdAt);
    record.updatedAt = secondsOf(decrypted.updatedAt);
    const nlohmann::json& payload = decrypted.details;
    LabelSet labels;

    if (record.kind == Kind::Login) {
        const WebFormFields form = readWebFormFields(payload);
        record.username = form.username.value_or("");
        record.password = form.password.value_or("");
        if (form.website) {
            record.urls.push_back(*form.website);
        }
        if (const nlohmann::json* urls = arrayMember(payload, "URLs")) {
            for (std::size_t index = 1; index < urls->size(); ++index) {
                if (const std::string* url = stringMember((*urls)[index], "url")) {
                    record.urls.push_back(*url);
                }
            }
        }
        addFormFields(payload, form, record, labels);
    }
    if (record.urls.empty() && !item.urlString().empty()) {
        record.urls.emplace_back(item.urlString());
    }

    ItemContent content = readItemContent(payload);
    // A login's flat members are its form's workings; its form fields were taken above.
    if (record.kind == Kind::Login && !content.sectioned) {
        content.sections.clear();
    }
    record.notes = content.notes.value_or("");
    bool usernameTaken = record.kind == Kind::Login;
    bool passwordTaken = record.kind == Kind::Login;
    for (ItemSection& section : content.sections) {
        for (ItemField& field : section.fields) {
            if (!usernameTaken && field.name == "username") {
                record.username = std::move(field.value);
                usernameTaken = true;
                continue;
            }
            if (!passwordTaken && field.name == "password") {
                record.password = std::move(field.value);
                passwordTaken = true;
                continue;
            }
            record.fields.push_back({std::move(field.name), labels.unique(std::move(field.label)),
                                     std::move(field.value),
                                     field.kind == ItemField::Kind::Concealed});
        }
    }
    if (record.kind == Kind::Identity) {
        readAddress(payload, record.address);
    }
    if (const nlohmann::json* history = arrayMember(payload, "passwordHistory")) {
        for (const auto& entry : *history) {
            const std::string* value = stringMember(entry, "value");
            if (value != nullptr && !value->empty()) {
                record.passwordHistory.push_back({*value, secondsOf(member(entry, "time"))});
            }
        }
    }
    // A payload the content model finds nothing in still goes along whole, as text.
    if (record.kind != Kind::Login && !content.isStructured() && !payload.empty()) {
        record.notes = describePropertyList(payload);
    }
    return record;
}

void ExportRecord::wipe() {
    for (std::string* text : {&title, &username, &password, &notes, &address.street, &address.city,
                              &address.state, &address.zip, &address.country}) {
        wipeSecret(*text);
    }
    for (std::string& url : urls) {
        wipeSecret(url);
    }
    for (OldPassword& old : passwordHistory) {
        wipeSecret(old.password);
    }
    for (Field& field : fields) {
        wipeSecret(field.name);
        wipeSecret(field.label);
        wipeSecret(field.value);
    }
}
