#include "content/ItemContent.h"

#include "content/DictionaryDescription.h"
#include "content/ItemTypes.h"
#include "content/OneTimePasswordField.h"
#include "content/SecretWipe.h"
#include "content/WebFormFields.h"
#include "vault/JsonMember.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <utility>

namespace {

using Kind = ItemField::Kind;

// Dates beyond these (about ±3000 years) are no calendar dates anyone stored; they show as the
// number they are instead of overflowing time_t or the year.
constexpr double maxDateSeconds = 1e11;

// The decimal text of a number or the text of a string; empty for every other value.
std::string scalarText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float()) {
        return value.dump();
    }
    // Booleans, null, arrays and objects end here, and the empty text makes sectionField drop the
    // field.
    return {};
}

// A whole number held as a number or as a string of decimal digits.
std::optional<double> numberValue(const nlohmann::json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // At most 15 digits, so std::stod cannot throw and a double holds the number exactly. A
        // sign or a decimal point is refused.
        if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != text.npos) {
            return std::nullopt;
        }
        return std::stod(text);
    }
    return std::nullopt;
}

// A day, month and year as YYYY-MM-DD when they form a date of the Gregorian calendar.
std::optional<std::string> dayText(long long year, long long month, long long day) {
    static constexpr int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > lengths[month - 1]) {
        return std::nullopt;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) {
        return std::nullopt;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", year, month, day);
    return std::string(text);
}

// The date of the payload's members `name`_dd, `name`_mm and `name`_yy, which the application
// writes beside a date field ("birthdate_dd": "24").
std::optional<std::string> memberDate(const nlohmann::json& payload, std::string_view name) {
    if (name.empty() || !payload.is_object()) {
        return std::nullopt;
    }
    long long parts[3] = {};
    const char* suffixes[] = {"_yy", "_mm", "_dd"};
    for (int index = 0; index < 3; ++index) {
        const nlohmann::json* part = member(payload, std::string(name) + suffixes[index]);
        const auto number = part == nullptr ? std::nullopt : numberValue(*part);
        if (!number || *number > 1e6) {
            return std::nullopt;
        }
        parts[index] = static_cast<long long>(*number);
    }
    return dayText(parts[0], parts[1], parts[2]);
}

// The day a date's timestamp means, the same in every viewer's time zone. The application stores
// a date as the midnight it began where it was entered: the demo vault's birth date 443768400 is
// 1984-01-24 05:00 UTC, midnight in Toronto, and its members say 24/1/1984. Midnight in a zone
// UTC+h is at 24:00-h UTC of the day before, midnight in UTC-h at h:00 UTC of the day itself; 12
// hours later both are within the day itself for every h from -11 to +12 (05:00 + 12 h = 17:00 on
// the 24th). So the day is the UTC date of the timestamp plus 12 hours, whatever the viewer's
// zone: reading it as local time gave the 23rd west of UTC-5.
std::optional<std::string> timestampDate(const nlohmann::json& value) {
    const auto seconds = numberValue(value);
    if (!seconds || std::fabs(*seconds) > maxDateSeconds) {
        return std::nullopt;
    }
    const auto time = static_cast<std::time_t>(*seconds) + std::time_t{12} * 60 * 60;
    std::tm utc{};
    if (gmtime_r(&time, &utc) == nullptr) {
        return std::nullopt;
    }
    return dayText(utc.tm_year + 1900LL, utc.tm_mon + 1LL, utc.tm_mday);
}

// The number is the year times 100 plus the month: 201407 splits into month 7 and year 2014 and
// gives 07/2014. The bounds 101 and 999912 are month 1 of year 1 and month 12 of year 9999; 201413
// fails the month test.
std::optional<std::string> monthYear(const nlohmann::json& value) {
    const auto number = numberValue(value);
    if (!number || *number < 101 || *number > 999912 || std::floor(*number) != *number) {
        return std::nullopt;
    }
    const auto whole = static_cast<int>(*number);
    const int month = whole % 100;
    if (month < 1 || month > 12) {
        return std::nullopt;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%d", month, whole / 100);
    return std::string(text);
}

std::string textOf(const nlohmann::json& object, const char* name) {
    const std::string* text = stringMember(object, name);
    return text == nullptr ? std::string() : *text;
}

// Joins the parts that are present in a fixed order, one per line, so a missing city leaves no
// blank line.
std::string addressLines(const nlohmann::json& address) {
    std::string lines;
    for (const char* part : {"street", "city", "state", "zip", "country"}) {
        const std::string* text = stringMember(address, part);
        if (text == nullptr || text->empty()) {
            continue;
        }
        if (!lines.empty()) {
            lines += '\n';
        }
        lines += *text;
    }
    return lines;
}

// Matching is exact, case included: URL is known, url is not. A missing or unknown name gives
// Text, so the field can still show.
Kind kindOf(const std::string* k) {
    if (k == nullptr) {
        return Kind::Text;
    }
    static const std::pair<std::string_view, Kind> kinds[] = {
        {"concealed", Kind::Concealed}, {"email", Kind::Email},
        {"phone", Kind::Phone},         {"URL", Kind::URL},
        {"date", Kind::Date},           {"monthYear", Kind::MonthYear},
        {"address", Kind::Address},     {"menu", Kind::Menu},
        {"cctype", Kind::Menu},         {"gender", Kind::Menu},
    };
    for (const auto& [name, kind] : kinds) {
        if (*k == name) {
            return kind;
        }
    }
    return Kind::Text;
}

// A card type's or a menu choice's word for the code the vault stores; empty when unknown.
std::string menuWord(std::string_view code) {
    if (std::string name = cardTypeName(code); !name.empty()) {
        return name;
    }
    // Marked for the panes, which translate them in context "MenuChoice".
    static const std::pair<std::string_view, const char*> choices[] = {
        {"female", VORREL_TRANSLATE_NOOP("MenuChoice", "Female")},
        {"male", VORREL_TRANSLATE_NOOP("MenuChoice", "Male")},
    };
    for (const auto& [stored, word] : choices) {
        if (code == stored) {
            return word;
        }
    }
    return {};
}

// Whether a member or field named so holds a territory's code.
bool isCountryName(std::string_view name) {
    return name == "country";
}

// Whether `text` is a two-letter code, as a territory's is.
bool isTerritoryCode(std::string_view text) {
    return text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
           std::isalpha(static_cast<unsigned char>(text[1]));
}

// Whether a field of this kind holds text as the vault stores it. The others fix what they hold
// (a menu choice, a territory, a date, a month, an address), and their value is a word, a code or
// a text formed from what is stored.
bool holdsFreeText(Kind kind) {
    switch (kind) {
    case Kind::Text:
    case Kind::Concealed:
    case Kind::Email:
    case Kind::Phone:
    case Kind::URL:
        return true;
    case Kind::Menu:
    case Kind::Country:
    case Kind::Date:
    case Kind::MonthYear:
    case Kind::Address:
        break;
    }
    return false;
}

// A one-time password's seed is a secret wherever it stands, but only free text holds one,
// whatever a field is called: a menu's word or a territory's code ("Visa", "DE") may well read as
// Base32.
void markOneTimePassword(ItemField& field) {
    if (!holdsFreeText(field.kind)) {
        return;
    }
    if (isOneTimePasswordField(field.name, field.label, field.value)) {
        field.oneTimePassword = true;
        field.kind = Kind::Concealed;
    }
}

std::optional<ItemField> sectionField(const nlohmann::json& element,
                                      const nlohmann::json& payload) {
    if (!element.is_object()) {
        return std::nullopt;
    }
    ItemField field;
    if (const std::string* title = stringMember(element, "t");
        title != nullptr && !title->empty()) {
        field.label = *title;
    } else if (const std::string* name = stringMember(element, "n")) {
        field.label = *name;
    }
    if (const std::string* name = stringMember(element, "n")) {
        field.name = *name;
    }
    field.kind = kindOf(stringMember(element, "k"));
    const nlohmann::json* value = member(element, "v");
    if (value == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> formed;
    switch (field.kind) {
    case Kind::Date:
        formed = memberDate(payload, field.name);
        if (!formed) {
            formed = timestampDate(*value);
        }
        break;
    case Kind::MonthYear:
        formed = monthYear(*value);
        break;
    case Kind::Address:
        if (value->is_object()) {
            formed = addressLines(*value);
        }
        break;
    default:
        break;
    }
    if (formed) {
        field.value = std::move(*formed);
    } else {
        // A date or month that is no such thing still shows what it holds, as text.
        if (field.kind == Kind::Date || field.kind == Kind::MonthYear ||
            field.kind == Kind::Address) {
            field.kind = Kind::Text;
        }
        field.value = scalarText(*value);
    }
    if (field.value.empty()) {
        return std::nullopt;
    }
    if (field.kind == Kind::Menu) {
        if (std::string word = menuWord(field.value); !word.empty()) {
            field.code = std::exchange(field.value, std::move(word));
        }
    } else if (field.kind == Kind::Address && value->is_object()) {
        const std::string country = textOf(*value, "country");
        if (isTerritoryCode(country)) {
            field.code = country;
        }
    } else if (field.kind == Kind::Text && isCountryName(field.name) &&
               isTerritoryCode(field.value)) {
        field.kind = Kind::Country;
        field.code = field.value;
    }
    // A card's number is as secret as its verification number, though the vault does not say so.
    // (A field of that name that holds a date or a choice is no number.)
    if (field.name == "ccnum" && holdsFreeText(field.kind)) {
        field.kind = Kind::Concealed;
    }
    markOneTimePassword(field);
    if (const nlohmann::json* attributes = objectMember(element, "a")) {
        if (const std::string* filter = stringMember(*attributes, "clipboardFilter")) {
            field.clipboardFilter = *filter;
        }
    }
    return field;
}

std::vector<ItemSection> readSections(const nlohmann::json& sections,
                                      const nlohmann::json& payload) {
    std::vector<ItemSection> result;
    for (const auto& element : sections) {
        if (!element.is_object()) {
            continue;
        }
        ItemSection section;
        if (const std::string* title = stringMember(element, "title")) {
            section.title = *title;
        }
        if (const nlohmann::json* fields = arrayMember(element, "fields")) {
            for (const auto& fieldElement : *fields) {
                if (auto field = sectionField(fieldElement, payload)) {
                    section.fields.push_back(std::move(*field));
                }
            }
        }
        if (!section.fields.empty()) {
            result.push_back(std::move(section));
        }
    }
    return result;
}

ItemSection readFlatMembers(const nlohmann::json& payload) {
    ItemSection section;
    for (const auto& [name, value] : payload.items()) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
            name == "notesPlain" || name == "customIcon") {
            continue;
        }
        ItemField field;
        field.label = name;
        field.name = name;
        field.value = value.get<std::string>();
        field.kind = isSecretMember(name) ? Kind::Concealed : Kind::Text;
        if (field.kind == Kind::Text && isCountryName(name) && isTerritoryCode(field.value)) {
            field.kind = Kind::Country;
            field.code = field.value;
        }
        markOneTimePassword(field);
        section.fields.push_back(std::move(field));
    }
    return section;
}

// One code point of UTF-8 text: a lead byte and the continuation bytes after it (lenient: a
// stray continuation byte stands alone).
std::size_t codePointLength(std::string_view text, std::size_t at) {
    // The position must lie inside the text. The first byte is always taken, so the result is at
    // least 1 and the callers' loops advance; é, bytes C3 A9, gives 2.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return end - at;
}

// Whether the flat member `name` repeats what the sections hold: a field of that name, a part
// of one ("birthdate_dd", "expiry_mm", "cellphone_local"), a part of an address, or a value a
// field holds.
bool repeatsSections(const std::string& name, const std::string& value,
                     const std::vector<ItemSection>& sections, bool hasAddress) {
    static constexpr std::string_view addressParts[] = {"address1", "address2", "city",
                                                        "state",    "zip",      "country"};
    if (hasAddress && std::ranges::find(addressParts, name) != std::end(addressParts)) {
        return true;
    }
    const auto cut = name.rfind('_');
    const std::string stem = cut == std::string::npos ? name : name.substr(0, cut);
    for (const ItemSection& section : sections) {
        for (const ItemField& field : section.fields) {
            if (field.name == name || field.name == stem || field.value == value ||
                (!field.code.empty() && field.code == value)) {
                return true;
            }
        }
    }
    return false;
}

// The flat members that no section repeats (older items keep some fields only there), as a
// section of their own after the others.
ItemSection unrepeatedFlatMembers(const nlohmann::json& payload,
                                  const std::vector<ItemSection>& sections) {
    bool hasAddress = false;
    for (const ItemSection& section : sections) {
        for (const ItemField& field : section.fields) {
            hasAddress = hasAddress || field.kind == Kind::Address;
        }
    }
    ItemSection flat = readFlatMembers(payload);
    std::erase_if(flat.fields, [&](const ItemField& field) {
        return field.name.starts_with("html") ||
               repeatsSections(field.name, field.value, sections, hasAddress);
    });
    return flat;
}

ItemContent readContent(const nlohmann::json& payload, bool withFlatMembers) {
    ItemContent content;
    if (!payload.is_object()) {
        return content;
    }
    if (const nlohmann::json* sections = arrayMember(payload, "sections")) {
        content.sections = readSections(*sections, payload);
        content.sectioned = !content.sections.empty();
        if (content.sectioned && withFlatMembers) {
            if (ItemSection flat = unrepeatedFlatMembers(payload, content.sections);
                !flat.fields.empty()) {
                content.sections.push_back(std::move(flat));
            }
        }
    }
    // Sections that hold nothing repeat nothing: then the flat members are all there is.
    if (content.sections.empty()) {
        if (ItemSection flat = readFlatMembers(payload); !flat.fields.empty()) {
            content.sections.push_back(std::move(flat));
        }
    }
    if (const std::string* notes = stringMember(payload, "notesPlain"); notes && !notes->empty()) {
        content.notes = *notes;
    }
    return content;
}

ItemField loginField(ItemField::Role role, std::string label, std::string value, Kind kind) {
    ItemField field;
    field.name = label;
    field.label = std::move(label);
    field.value = std::move(value);
    field.kind = kind;
    field.role = role;
    return field;
}

// Whether a form field's name reads as a word to a person ("Secret Word", "email",
// "confirmPassword"), not as the page's machinery ("0.16.9.5.1.1.0.1.29.1.13.0", "").
bool isReadableName(std::string_view name) {
    if (name.empty() || name.size() > 40) {
        return false;
    }
    int letters = 0;
    for (const char letter : name) {
        const auto byte = static_cast<unsigned char>(letter);
        if (std::isalpha(byte) || byte >= 0x80) {
            ++letters;
        } else if (!std::isdigit(byte) && letter != ' ' && letter != '_' && letter != '-') {
            return false;
        }
    }
    return letters >= 2;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t index = 0; index < part.size() && same; ++index) {
            same = std::tolower(static_cast<unsigned char>(text[at + index])) == part[index];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// What a form field without a readable name is called, by its HTML input type. Marked for the
// panes, which translate them in context "FieldKind".
const char* formFieldKind(std::string_view type, bool concealed) {
    if (concealed) {
        return VORREL_TRANSLATE_NOOP("FieldKind", "Password");
    }
    static const std::pair<std::string_view, const char*> kinds[] = {
        {"T", VORREL_TRANSLATE_NOOP("FieldKind", "Text field")},
        {"A", VORREL_TRANSLATE_NOOP("FieldKind", "Text field")},
        {"E", VORREL_TRANSLATE_NOOP("FieldKind", "Email")},
        {"U", VORREL_TRANSLATE_NOOP("FieldKind", "URL")},
        {"N", VORREL_TRANSLATE_NOOP("FieldKind", "Number")},
        {"TEL", VORREL_TRANSLATE_NOOP("FieldKind", "Phone")},
        {"C", VORREL_TRANSLATE_NOOP("FieldKind", "Check box")},
        {"R", VORREL_TRANSLATE_NOOP("FieldKind", "Choice")},
        {"S", VORREL_TRANSLATE_NOOP("FieldKind", "Choice")},
    };
    for (const auto& [code, kind] : kinds) {
        if (type == code) {
            return kind;
        }
    }
    return VORREL_TRANSLATE_NOOP("FieldKind", "Field");
}

// The "fields" of a web form other than the username and password taken and other than buttons
// ("I" a submit button, "B" any other), which are parts of the page, not of the login. The
// login's password counts as the first of its kind: a further one is "Password 2".
std::vector<ItemField> otherFormFields(const nlohmann::json& payload, const WebFormFields& form) {
    std::vector<ItemField> result;
    const nlohmann::json* fields = arrayMember(payload, "fields");
    if (fields == nullptr) {
        return result;
    }
    bool usernameTaken = !form.username.has_value();
    bool passwordTaken = !form.password.has_value();
    std::vector<std::pair<std::string, int>> kindCounts;
    if (form.password) {
        kindCounts.emplace_back(formFieldKind("", true), 1);
    }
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
        if (type == "I" || type == "B") {
            continue;
        }
        ItemField field;
        field.name = name;
        field.value = *value;
        const bool concealed = type == "P" || containsIgnoringCase(name, "pass");
        field.kind = concealed ? Kind::Concealed : type == "E" ? Kind::Email : Kind::Text;
        if (isReadableName(name)) {
            field.label = name;
        } else {
            field.kindLabel = formFieldKind(type, concealed);
            auto counted =
                std::ranges::find(kindCounts, field.kindLabel, &std::pair<std::string, int>::first);
            if (counted == kindCounts.end()) {
                kindCounts.emplace_back(field.kindLabel, 1);
                field.label = field.kindLabel;
            } else {
                field.kindNumber = ++counted->second;
                field.label = field.kindLabel + ' ' + std::to_string(field.kindNumber);
            }
        }
        result.push_back(std::move(field));
    }
    return result;
}

// A login's own section (username, password, website) and the section of its further
// websites, each only when it holds a field; fills in the form's other facts.
std::vector<ItemSection> readLogin(const nlohmann::json& payload, const ItemListing& listing,
                                   ItemContent& content) {
    WebFormFields form = readWebFormFields(payload);
    // Without a website of its own the login still has the address its listing names.
    if ((!form.website || form.website->empty()) && !listing.location.empty()) {
        form.website = listing.location;
        form.hasURLs = true;
    }
    content.hasWebsites = form.hasURLs;
    content.formFields = otherFormFields(payload, form);
    ItemSection own;
    if (form.username) {
        own.fields.push_back(
            loginField(ItemField::Role::Username, "username", *form.username, Kind::Text));
    }
    if (form.password) {
        own.fields.push_back(
            loginField(ItemField::Role::Password, "password", *form.password, Kind::Concealed));
    }
    if (form.website && !form.website->empty()) {
        own.fields.push_back(loginField(ItemField::Role::Website, "", *form.website, Kind::URL));
    }
    ItemSection further;
    if (const nlohmann::json* urls = arrayMember(payload, "URLs")) {
        for (std::size_t index = 1; index < urls->size(); ++index) {
            const std::string* url = stringMember((*urls)[index], "url");
            if (url == nullptr || url->empty()) {
                continue;
            }
            further.fields.push_back(loginField(ItemField::Role::FurtherWebsite,
                                                textOf((*urls)[index], "label"), *url, Kind::URL));
        }
    }
    std::vector<ItemSection> sections;
    for (ItemSection* section : {&own, &further}) {
        if (!section->fields.empty()) {
            sections.push_back(std::move(*section));
        }
    }
    return sections;
}

ItemContent::Address readAddress(const nlohmann::json& payload) {
    const auto fromObject = [](const nlohmann::json& object) {
        return ItemContent::Address{textOf(object, "street"), textOf(object, "city"),
                                    textOf(object, "state"), textOf(object, "zip"),
                                    textOf(object, "country")};
    };
    if (const nlohmann::json* sections = arrayMember(payload, "sections")) {
        for (const auto& section : *sections) {
            const nlohmann::json* fields = arrayMember(section, "fields");
            if (fields == nullptr) {
                continue;
            }
            for (const auto& field : *fields) {
                const nlohmann::json* value = objectMember(field, "v");
                if (textOf(field, "k") == "address" && value != nullptr) {
                    return fromObject(*value);
                }
            }
        }
    }
    return {textOf(payload, "address1"), textOf(payload, "city"), textOf(payload, "state"),
            textOf(payload, "zip"), textOf(payload, "country")};
}

// A time stamp in whole seconds; 0 for anything else.
std::int64_t secondsOf(const nlohmann::json* value) {
    if (value == nullptr || !value->is_number()) {
        return 0;
    }
    const double seconds = value->get<double>();
    return seconds > 0 && seconds < 1e11 ? static_cast<std::int64_t>(seconds) : 0;
}

void wipeField(ItemField& field) {
    for (std::string* text : {&field.label, &field.name, &field.value, &field.clipboardFilter,
                              &field.code, &field.kindLabel}) {
        wipeSecret(*text);
    }
}

} // namespace

bool ItemContent::isStructured() const {
    return notes.has_value() || !sections.empty();
}

ItemContent readItemContent(const nlohmann::json& payload) {
    return readContent(payload, true);
}

ItemContent readItemContent(const ItemListing& listing, const nlohmann::json& payload) {
    const ItemType::Category category = categoryOf(listing.type);
    // A login's flat members are its form's workings, not fields of its own.
    ItemContent content = readContent(payload, category != ItemType::Category::Login);
    if (category == ItemType::Category::Login) {
        content.isLogin = true;
        // A login's flat members are its form's workings, not fields of its own.
        if (!content.sectioned) {
            content.sections.clear();
        }
        std::vector<ItemSection> own = readLogin(payload, listing, content);
        content.sections.insert(content.sections.begin(), std::make_move_iterator(own.begin()),
                                std::make_move_iterator(own.end()));
    }
    if (const nlohmann::json* history = arrayMember(payload, "passwordHistory")) {
        for (const auto& entry : *history) {
            const std::string* value = stringMember(entry, "value");
            if (value != nullptr && !value->empty()) {
                content.passwordHistory.push_back({*value, secondsOf(member(entry, "time"))});
            }
        }
    }
    if (category == ItemType::Category::Identity) {
        content.address = readAddress(payload);
    }
    if (!content.isLogin && !content.isStructured()) {
        content.text = describePropertyList(payload);
    }
    return content;
}

void ItemContent::wipe() {
    for (ItemSection& section : sections) {
        wipeSecret(section.title);
        for (ItemField& field : section.fields) {
            wipeField(field);
        }
    }
    for (ItemField& field : formFields) {
        wipeField(field);
    }
    for (OldPassword& old : passwordHistory) {
        wipeSecret(old.password);
    }
    if (address) {
        for (std::string* part : {&address->street, &address->city, &address->state, &address->zip,
                                  &address->country}) {
            wipeSecret(*part);
        }
    }
    for (std::optional<std::string>* kept : {&notes, &text}) {
        if (*kept) {
            wipeSecret(**kept);
        }
        kept->reset();
    }
    sections.clear();
    formFields.clear();
    passwordHistory.clear();
    address.reset();
}

std::vector<ItemField> passwordHistoryFields(const ItemContent& content) {
    std::vector<const ItemContent::OldPassword*> ordered;
    ordered.reserve(content.passwordHistory.size());
    for (const ItemContent::OldPassword& old : content.passwordHistory) {
        ordered.push_back(&old);
    }
    std::ranges::stable_sort(ordered, std::greater<>(), &ItemContent::OldPassword::time);
    std::vector<ItemField> fields;
    for (const ItemContent::OldPassword* old : ordered) {
        ItemField field;
        field.label = old->time > 0 ? localDateTime(old->time) : std::string();
        field.name = "passwordHistory";
        field.value = old->password;
        field.kind = Kind::Concealed;
        fields.push_back(std::move(field));
    }
    return fields;
}

std::optional<std::string> calendarDate(const nlohmann::json& payload, std::string_view name,
                                        const nlohmann::json& seconds) {
    if (auto date = memberDate(payload, name)) {
        return date;
    }
    return timestampDate(seconds);
}

std::string localDateTime(std::int64_t seconds) {
    if (seconds < -maxDateSeconds || seconds > maxDateSeconds) {
        return {};
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[32];
    if (localtime_r(&time, &local) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) {
        return {};
    }
    return text;
}

std::string cardTypeName(std::string_view code) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"amex", "American Express"},
        {"mc", "Mastercard"},
        {"visa", "Visa"},
        {"discover", "Discover"},
        {"diners", "Diners Club"},
        {"dinersclub", "Diners Club"},
        {"carteblanche", "Carte Blanche"},
        {"jcb", "JCB"},
        {"maestro", "Maestro"},
        {"visaelectron", "Visa Electron"},
        {"laser", "Laser"},
        {"solo", "Solo"},
        {"switch", "Switch"},
        {"unionpay", "UnionPay"},
    };
    for (const auto& [stored, name] : names) {
        if (code == stored) {
            return std::string(name);
        }
    }
    return {};
}

// Keeps the code points of the value that occur in the filter, in their order and with repeats:
// 12-34 with filter 0123456789 gives 1234. An empty filter keeps everything.
std::string applyClipboardFilter(std::string_view value, std::string_view filter) {
    if (filter.empty()) {
        return std::string(value);
    }
    std::set<std::string_view> kept;
    for (std::size_t at = 0; at < filter.size();) {
        const std::size_t length = codePointLength(filter, at);
        kept.insert(filter.substr(at, length));
        at += length;
    }
    std::string result;
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t length = codePointLength(value, at);
        const std::string_view point = value.substr(at, length);
        if (kept.contains(point)) {
            result += point;
        }
        at += length;
    }
    return result;
}
