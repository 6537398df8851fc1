/*
 * Builds Bitwarden's JSON document from export records and the vault's folder paths. document()
 * registers the folders first, then turns each record into an item, with helpers for the login,
 * card and identity parts. A working copy of the record's fields drives this: card and identity
 * helpers take out what has a place of its own, and whatever remains becomes custom fields.
 * Identifiers are derived from the input alone, so the same vault gives the same ids each time.
 * write() serialises the document and wipes the tree it came from.
 */
#include "cli/BitwardenJsonExporter.h"

#include "content/SecretWipe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <openssl/evp.h>
#include <set>
#include <string_view>
#include <utility>

namespace {

using json = nlohmann::json;

// Bitwarden's optional values are null when absent, so empty text is not written as "".
json textOrNull(const std::string& text) {
    return text.empty() ? json(nullptr) : json(text);
}

// The first field named `name` (one of `names`), taken out of `fields` so that it is not a
// custom field as well.
std::string take(std::vector<ExportRecord::Field>& fields,
                 std::initializer_list<std::string_view> names) {
    // The names are tried in order of preference, and the first one that has a field ends the
    // search even if its value is empty. Fields under the later names stay in the list and so
    // become custom fields.
    for (const std::string_view name : names) {
        const auto found = std::ranges::find_if(
            fields, [name](const ExportRecord::Field& field) { return field.name == name; });
        if (found != fields.end()) {
            std::string value = std::move(found->value);
            fields.erase(found);
            return value;
        }
    }
    // Empty text means either no such field or a field without a value; callers cannot tell the
    // two apart.
    return {};
}

// Shortens "03" to "3". The last character is always kept, so "00" gives "0" and empty text stays
// empty.
std::string withoutLeadingZero(std::string text) {
    while (text.size() > 1 && text.front() == '0') {
        text.erase(0, 1);
    }
    return text;
}

// Removes the card's known fields from the list as it reads them; the caller writes out the rest
// as custom fields, so it must call this first.
json cardOf(std::vector<ExportRecord::Field>& fields) {
    json card = json::object();
    card["cardholderName"] = textOrNull(take(fields, {"cardholder"}));
    card["brand"] = textOrNull(BitwardenJsonExporter::brandOf(take(fields, {"type"})));
    card["number"] = textOrNull(take(fields, {"ccnum"}));
    std::string month;
    std::string year;
    // The content model shows a month and year as MM/YYYY; older items keep them apart.
    const std::string expiry = take(fields, {"expiry"});
    // "03/2027" splits into month "03", written as "3", and year "2027".
    if (const auto slash = expiry.find('/'); slash != std::string::npos) {
        month = expiry.substr(0, slash);
        year = expiry.substr(slash + 1);
    } else {
        month = take(fields, {"expiry_mm"});
        year = take(fields, {"expiry_yy"});
    }
    card["expMonth"] = textOrNull(withoutLeadingZero(month));
    card["expYear"] = textOrNull(year);
    card["code"] = textOrNull(take(fields, {"cvv"}));
    return card;
}

json identityOf(const ExportRecord& record, std::vector<ExportRecord::Field>& fields) {
    json identity = json::object();
    identity["title"] = nullptr;
    identity["firstName"] = textOrNull(take(fields, {"firstname"}));
    identity["middleName"] = textOrNull(take(fields, {"initial"}));
    identity["lastName"] = textOrNull(take(fields, {"lastname"}));
    // The address field itself reads as one text; its parts take their own places.
    const bool hadAddress = !take(fields, {"address"}).empty();
    const bool flatAddress = !take(fields, {"address1"}).empty();
    if (hadAddress || flatAddress) {
        // A street of several lines: the first is address1, the second address2, the rest
        // address3.
        std::array<std::string, 3> lines;
        std::size_t line = 0;
        // Carriage returns are dropped, and a line break moves on only while a place is left.
        // "A\nB\nC\nD" gives "A", "B" and "C\nD": the third place keeps further lines with their
        // breaks, so nothing of the street is lost.
        for (const char letter : record.address.street) {
            if (letter == '\n' && line + 1 < lines.size()) {
                ++line;
            } else if (letter != '\r') {
                lines[line] += letter;
            }
        }
        identity["address1"] = textOrNull(lines[0]);
        identity["address2"] = textOrNull(lines[1]);
        identity["address3"] = textOrNull(lines[2]);
        identity["city"] = textOrNull(record.address.city);
        identity["state"] = textOrNull(record.address.state);
        identity["postalCode"] = textOrNull(record.address.zip);
        identity["country"] = textOrNull(record.address.country);
        // When the parts are fields of their own they have to be removed too, or they would appear
        // a second time as custom fields. In the other case fields of these names are left alone.
        if (flatAddress) {
            take(fields, {"city"});
            take(fields, {"state"});
            take(fields, {"zip"});
            take(fields, {"country"});
        }
    } else {
        // The keys are written as null, so an identity has the same set of keys with or without an
        // address.
        for (const char* key :
             {"address1", "address2", "address3", "city", "state", "postalCode", "country"}) {
            identity[key] = nullptr;
        }
    }
    identity["company"] = textOrNull(take(fields, {"company"}));
    identity["email"] = textOrNull(take(fields, {"email"}));
    // Bitwarden has one phone number: the default one is preferred, then mobile, home and
    // business. The numbers not taken remain as custom fields.
    identity["phone"] =
        textOrNull(take(fields, {"defphone", "cellphone", "homephone", "busphone"}));
    identity["ssn"] = nullptr;
    // Comes from the record and not from the fields, which is why document() adds no "username"
    // custom field to an identity.
    identity["username"] = textOrNull(record.username);
    identity["passportNumber"] = nullptr;
    identity["licenseNumber"] = nullptr;
    return identity;
}

// Reads only the record and takes nothing from the field list, so document() writes the record's
// fields out in full beside the login.
json loginOf(const ExportRecord& record) {
    json uris = json::array();
    for (const std::string& url : record.urls) {
        uris.push_back({{"match", nullptr}, {"uri", url}});
    }
    return {{"uris", uris},
            {"username", textOrNull(record.username)},
            {"password", textOrNull(record.password)},
            {"totp", textOrNull(record.oneTimePassword)}};
}

} // namespace

std::string BitwardenJsonExporter::guidOf(const std::string& identifier) {
    std::string hex;
    const bool isHex = identifier.size() == 32 && std::ranges::all_of(identifier, [](char letter) {
                           // The cast matters: passing a negative char to isxdigit is undefined,
                           // and bytes outside ASCII can be negative.
                           return std::isxdigit(static_cast<unsigned char>(letter)) != 0;
                       });
    if (isHex) {
        hex = identifier;
    } else {
        // MD5 serves as a way to fixed length here: 16 bytes give the 32 digits a GUID needs, and
        // equal identifiers give equal GUIDs.
        std::array<unsigned char, 16> digest{};
        unsigned int length = 0;
        EVP_Digest(identifier.data(), identifier.size(), digest.data(), &length, EVP_md5(),
                   nullptr);
        static constexpr char digits[] = "0123456789abcdef";
        for (const unsigned char byte : digest) {
            // High half first: byte 0xaf becomes "af".
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
    }
    // Matters for the first branch, where the vault's identifier may be in upper case; the
    // digest's digits are lower case already.
    std::ranges::transform(hex, hex.begin(), [](char letter) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    });
    // "0123456789abcdef0123456789abcdef" becomes "01234567-89ab-cdef-0123-456789abcdef". The cuts
    // rely on exactly 32 digits, which both branches provide.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20);
}

std::string BitwardenJsonExporter::brandOf(const std::string& vaultBrand) {
    // Keys must be lower case, because the brand is lowered before it is looked up. Several vault
    // names may share one Bitwarden brand.
    static const std::map<std::string, std::string, std::less<>> brands{
        {"visa", "Visa"},
        {"visaelectron", "Visa"},
        {"mc", "Mastercard"},
        {"mastercard", "Mastercard"},
        {"amex", "Amex"},
        {"discover", "Discover"},
        {"diners", "Diners Club"},
        {"carteblanche", "Diners Club"},
        {"jcb", "JCB"},
        {"maestro", "Maestro"},
        {"unionpay", "UnionPay"},
    };
    // Asked before the lookup, so that a card without a brand gets null in cardOf() and not
    // "Other".
    if (vaultBrand.empty()) {
        return {};
    }
    std::string lower = vaultBrand;
    std::ranges::transform(lower, lower.begin(), [](char letter) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    });
    const auto found = brands.find(lower);
    return found == brands.end() ? std::string("Other") : found->second;
}

json BitwardenJsonExporter::document(const std::vector<ExportRecord>& records,
                                     const std::vector<ExportRecord::FolderPath>& vaultFolders) {
    json folders = json::array();
    std::map<std::string, std::string> folderIds;
    // Bitwarden nests a folder named "Personal/Health" in "Personal"; every level is listed, so
    // that a folder holding only folders is kept.
    const auto folderId = [&](const ExportRecord::FolderPath& path) -> json {
        std::string name;
        std::string id;
        for (const std::string& title : path) {
            name += name.empty() ? title : "/" + title;
            // The prefix keeps a folder's id apart from that of an item whose identifier equals
            // the folder's name. It also contains letters that are not hex digits, so a folder
            // name that looks like a GUID is still hashed.
            auto [at, added] = folderIds.try_emplace(name, guidOf("folder\n" + name));
            if (added) {
                folders.push_back({{"id", at->second}, {"name", name}});
            }
            id = at->second;
        }
        return id.empty() ? json(nullptr) : json(id);
    };
    // Called for its side effect of listing the folders; the id is not needed here.
    for (const ExportRecord::FolderPath& path : vaultFolders) {
        folderId(path);
    }

    json items = json::array();
    for (const ExportRecord& record : records) {
        // A copy, because the card and identity helpers remove fields from it while the record has
        // to stay as it is.
        std::vector<ExportRecord::Field> fields = record.fields;
        json item = json::object();
        item["id"] = guidOf(record.identifier);
        item["organizationId"] = nullptr;
        // Bitwarden's importer makes every item a live one: a trashed item goes to a folder
        // "Trash" and keeps the path it was filed under in a custom field.
        item["folderId"] =
            folderId(record.trashed ? ExportRecord::FolderPath{trashFolder} : record.folderPath);
        item["reprompt"] = 0;
        item["name"] = record.title;
        item["favorite"] = record.favourite;
        switch (record.kind) {
        case ExportRecord::Kind::Login:
            item["type"] = 1;
            item["login"] = loginOf(record);
            break;
        case ExportRecord::Kind::SecureNote:
            item["type"] = 2;
            item["secureNote"] = {{"type", 0}};
            break;
        case ExportRecord::Kind::Card:
            item["type"] = 3;
            item["card"] = cardOf(fields);
            break;
        case ExportRecord::Kind::Identity:
            item["type"] = 4;
            item["identity"] = identityOf(record, fields);
            break;
        case ExportRecord::Kind::Other:
            if (!record.username.empty() || !record.password.empty()) {
                item["type"] = 1;
                item["login"] = loginOf(record);
            } else {
                item["type"] = 2;
                item["secureNote"] = {{"type", 0}};
            }
            break;
        }
        // Asks the item rather than the record's kind, because Kind::Other may have become either
        // a login or a note above.
        if (!item.contains("login")) {
            // Only a login has places for these; elsewhere they go along as custom fields.
            std::vector<ExportRecord::Field> leading;
            if (!record.username.empty() && record.kind != ExportRecord::Kind::Identity) {
                leading.push_back({"username", "username", record.username, false});
            }
            if (!record.password.empty()) {
                leading.push_back({"password", "password", record.password, true});
            }
            for (const std::string& url : record.urls) {
                leading.push_back({"", "URL", url, false});
            }
            // Put in front, so that the username, password and websites come before the item's
            // other custom fields.
            fields.insert(fields.begin(), leading.begin(), leading.end());
        }
        // What Bitwarden has no place for: the vault's type where its own types do not name it,
        // the tags, and where a trashed item was filed.
        if (record.kind == ExportRecord::Kind::Other) {
            fields.push_back({"", "item type", record.typeName, false});
        }
        if (!record.tags.empty()) {
            std::string tags;
            for (const std::string& tag : record.tags) {
                tags += tags.empty() ? tag : ", " + tag;
            }
            fields.push_back({"", "tags", tags, false});
        }
        // The item's folder id now points at the trash folder, so this field is the one place its
        // former path survives.
        if (record.trashed && !record.folder.empty()) {
            fields.push_back({"", "folder", record.folder, false});
        }
        item["notes"] = textOrNull(record.notes);
        json custom = json::array();
        for (const ExportRecord::Field& field : fields) {
            custom.push_back({{"name", field.label},
                              {"value", field.value},
                              {"type", field.concealed ? 1 : 0},
                              {"linkedId", nullptr}});
        }
        item["fields"] = custom;
        item["collectionIds"] = nullptr;
        // Unknown times are left out entirely instead of being written as null or as 1970.
        if (record.createdAt > 0) {
            item["creationDate"] = ExportRecord::isoTime(record.createdAt);
        }
        if (record.updatedAt > 0) {
            item["revisionDate"] = ExportRecord::isoTime(record.updatedAt);
        }
        json history = json::array();
        for (const ExportRecord::OldPassword& old : record.passwordHistory) {
            history.push_back({{"lastUsedDate", old.time > 0 ? json(ExportRecord::isoTime(old.time))
                                                             : json(nullptr)},
                               {"password", old.password}});
        }
        item["passwordHistory"] = history.empty() ? json(nullptr) : history;
        items.push_back(std::move(item));
    }
    return {{"encrypted", false}, {"folders", folders}, {"items", items}};
}

std::string BitwardenJsonExporter::write(const std::vector<ExportRecord>& records,
                                         const std::vector<ExportRecord::FolderPath>& folders) {
    json whole = document(records, folders);
    std::string text = whole.dump(2);
    text += '\n';
    // The tree holds its own copies of the secrets. The returned text holds them as well, and
    // wiping that is up to the caller, as exportItems() in the command line program does.
    wipeJson(whole);
    return text;
}
