#include "content/ItemContent.h"

#include "content/DictionaryDescription.h"
#include "content/ItemTypes.h"
#include "content/OneTimePasswordField.h"
#include "content/SecretWipe.h"
#include "content/WebFormFields.h"
#include "vault/JsonMember.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <set>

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
        if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != text.npos) {
            return std::nullopt;
        }
        return std::stod(text);
    }
    return std::nullopt;
}

std::optional<std::string> localDate(const nlohmann::json& value) {
    const auto seconds = numberValue(value);
    if (!seconds || std::fabs(*seconds) > maxDateSeconds) {
        return std::nullopt;
    }
    const auto time = static_cast<std::time_t>(*seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return std::nullopt;
    }
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) {
        return std::nullopt;
    }
    return std::string(text);
}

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

// A one-time password's seed is a secret wherever it stands.
void markOneTimePassword(ItemField& field) {
    if (isOneTimePasswordField(field.name, field.label, field.value)) {
        field.oneTimePassword = true;
        field.kind = Kind::Concealed;
    }
}

std::optional<ItemField> sectionField(const nlohmann::json& element) {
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
        formed = localDate(*value);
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
    markOneTimePassword(field);
    if (const nlohmann::json* attributes = objectMember(element, "a")) {
        if (const std::string* filter = stringMember(*attributes, "clipboardFilter")) {
            field.clipboardFilter = *filter;
        }
    }
    return field;
}

std::vector<ItemSection> readSections(const nlohmann::json& sections) {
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
                if (auto field = sectionField(fieldElement)) {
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
        markOneTimePassword(field);
        section.fields.push_back(std::move(field));
    }
    return section;
}

// One code point of UTF-8 text: a lead byte and the continuation bytes after it (lenient: a
// stray continuation byte stands alone).
std::size_t codePointLength(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return end - at;
}

ItemContent readContent(const nlohmann::json& payload) {
    ItemContent content;
    if (!payload.is_object()) {
        return content;
    }
    if (const nlohmann::json* sections = arrayMember(payload, "sections")) {
        content.sections = readSections(*sections);
        content.sectioned = !content.sections.empty();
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

std::string textOf(const nlohmann::json& object, const char* name) {
    const std::string* text = stringMember(object, name);
    return text == nullptr ? std::string() : *text;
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

// The "fields" of a web form other than the username and password taken, and other than
// buttons ("I") and check boxes ("C"), which are parts of the page, not of the login.
std::vector<ItemField> otherFormFields(const nlohmann::json& payload, const WebFormFields& form) {
    std::vector<ItemField> result;
    const nlohmann::json* fields = arrayMember(payload, "fields");
    if (fields == nullptr) {
        return result;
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
        ItemField field;
        field.name = name;
        field.label = name;
        field.value = *value;
        field.kind = type == "P" ? Kind::Concealed : Kind::Text;
        result.push_back(std::move(field));
    }
    return result;
}

// A login's own section (username, password, website) and the section of its further
// websites, each only when it holds a field; fills in the form's other facts.
std::vector<ItemSection> readLogin(const nlohmann::json& payload, ItemContent& content) {
    const WebFormFields form = readWebFormFields(payload);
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
    for (std::string* text : {&field.label, &field.name, &field.value, &field.clipboardFilter}) {
        wipeSecret(*text);
    }
}

} // namespace

bool ItemContent::isStructured() const {
    return notes.has_value() || !sections.empty();
}

ItemContent readItemContent(const nlohmann::json& payload) {
    return readContent(payload);
}

ItemContent readItemContent(const ItemListing& listing, const nlohmann::json& payload) {
    ItemContent content = readContent(payload);
    const ItemType::Category category = categoryOf(listing.type);
    if (category == ItemType::Category::Login) {
        content.isLogin = true;
        // A login's flat members are its form's workings, not fields of its own.
        if (!content.sectioned) {
            content.sections.clear();
        }
        std::vector<ItemSection> own = readLogin(payload, content);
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
