#include "cli/ExportRecord.h"

#include "content/FolderTree.h"
#include "content/ItemContent.h"
#include "content/ItemTypes.h"
#include "content/OneTimePasswordField.h"
#include "content/SecretWipe.h"
#include "vault/DecryptedItem.h"
#include "vault/JsonMember.h"
#include "vault/ListedItem.h"

#include <ctime>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

ExportRecord::Kind kindOf(std::string_view type) {
    switch (categoryOf(type)) {
    case ItemType::Category::Login:
        return ExportRecord::Kind::Login;
    case ItemType::Category::SecureNote:
        return ExportRecord::Kind::SecureNote;
    case ItemType::Category::Card:
        return ExportRecord::Kind::Card;
    case ItemType::Category::Identity:
        return ExportRecord::Kind::Identity;
    case ItemType::Category::Folder:
    case ItemType::Category::Other:
        break;
    }
    return ExportRecord::Kind::Other;
}

// Labels stay unique within a record (KeePass keys its strings by them): a repeated label gets
// " (2)", " (3)" and so on; the standard column names count as taken, and so does KeePassXC's
// one-time password attribute "otp".
class LabelSet {
public:
    LabelSet() : m_taken{"Title", "UserName", "Password", "URL", "Notes", "otp"} {}

    std::string unique(std::string label) {
        if (label.empty()) {
            label = "field";
        }
        if (m_taken.insert(label).second) {
            return label;
        }
        // Counting on from where this label's last copy stopped keeps thousands of copies of
        // one label linear; a count another label took already is skipped.
        int& count = m_nextCount.try_emplace(label, 2).first->second;
        std::string candidate = label + " (" + std::to_string(count++) + ")";
        while (!m_taken.insert(candidate).second) {
            candidate = label + " (" + std::to_string(count++) + ")";
        }
        return candidate;
    }

private:
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::string, int> m_nextCount;
};

// A time stamp in whole seconds; 0 for anything else.
// Times the exports carry: after 1970 and before the year 5138; 0 (unknown) otherwise.
std::int64_t plausibleSeconds(double seconds) {
    return seconds > 0 && seconds < 1e11 ? static_cast<std::int64_t>(seconds) : 0;
}

std::int64_t secondsOf(std::optional<std::int64_t> value) {
    return value ? plausibleSeconds(static_cast<double>(*value)) : 0;
}

ExportRecord::Field exported(ItemField& field, LabelSet& labels) {
    return {std::move(field.name), labels.unique(std::move(field.label)), std::move(field.value),
            field.kind == ItemField::Kind::Concealed};
}

} // namespace

std::string ExportRecord::isoTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[40] = {};
    // The milliseconds are a literal ".000" because the input has whole seconds; 0 gives
    // "1970-01-01T00:00:00.000Z". If either call fails the result is empty, so callers must cope
    // with a text that has no dot.
    if (gmtime_r(&time, &utc) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc) == 0) {
        return {};
    }
    return text;
}

bool ExportRecord::isExported(std::string_view type) {
    return type != tombstoneType && !isFolderType(type);
}

std::string ExportRecord::typeNameOf(std::string_view type) {
    if (const ItemType* known = findItemType(type)) {
        return known->singularName;
    }
    return type.empty() ? std::string("Other") : std::string(type);
}

ExportRecord ExportRecord::from(const ListedItem& item, const DecryptedItem& decrypted,
                                const FolderTree& folders) {
    ExportRecord record;
    record.identifier = item.identifier();
    record.type = item.type();
    record.typeName = typeNameOf(item.type());
    record.kind = kindOf(item.type());
    record.title = item.title();
    record.folderPath = folders.pathOf(item.folderIdentifier());
    record.folder = folders.joinedPathOf(item.folderIdentifier(), "/");
    // The index and the item file may each mark it; either one puts it in the trash.
    record.trashed = decrypted.trashed.value_or(false) || item.trashed();
    record.favourite = decrypted.favourite;
    record.tags = decrypted.tags;
    record.createdAt = secondsOf(decrypted.createdAt);
    record.updatedAt = secondsOf(decrypted.updatedAt);
    const nlohmann::json& payload = decrypted.details;
    ItemContent content = readItemContent(listingOf(item, decrypted), payload);
    LabelSet labels;

    // A login's own fields go to the columns, its other form fields after them; of any other
    // item, the first fields named so are its username and password.
    bool usernameTaken = content.isLogin;
    bool passwordTaken = content.isLogin;
    for (ItemSection& section : content.sections) {
        for (ItemField& field : section.fields) {
            switch (field.role) {
            case ItemField::Role::Username:
                record.username = std::move(field.value);
                continue;
            case ItemField::Role::Password:
                record.password = std::move(field.value);
                continue;
            case ItemField::Role::Website:
            case ItemField::Role::FurtherWebsite:
                record.urls.push_back(std::move(field.value));
                continue;
            case ItemField::Role::Other:
                break;
            }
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
            if (field.oneTimePassword && record.oneTimePassword.empty()) {
                record.oneTimePassword = oneTimePasswordUri(field.value, record.title);
            }
            if (content.isLogin && record.fields.empty()) {
                for (ItemField& formField : content.formFields) {
                    record.fields.push_back(exported(formField, labels));
                }
                content.formFields.clear();
            }
            record.fields.push_back(exported(field, labels));
        }
    }
    for (ItemField& formField : content.formFields) {
        record.fields.push_back(exported(formField, labels));
    }
    if (record.urls.empty() && !item.urlString().empty()) {
        record.urls.emplace_back(item.urlString());
    }
    record.notes = content.notes.value_or("");
    if (content.address) {
        record.address = {std::move(content.address->street), std::move(content.address->city),
                          std::move(content.address->state), std::move(content.address->zip),
                          std::move(content.address->country)};
    }
    for (ItemContent::OldPassword& old : content.passwordHistory) {
        record.passwordHistory.push_back({std::move(old.password), old.time});
    }
    // A payload the content model finds nothing in still goes along whole, as text.
    if (content.text && !payload.empty()) {
        record.notes = std::move(*content.text);
    }
    content.wipe();
    return record;
}

void ExportRecord::wipe() {
    for (std::string* text :
         {&title, &username, &password, &notes, &oneTimePassword, &address.street, &address.city,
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
    for (Attachment& attachment : attachments) {
        wipeSecret(attachment.contents);
    }
}
