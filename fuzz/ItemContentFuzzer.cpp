// The item content model of the panes, `show` and the exports (readItemContent, of a payload alone
// and of a listed login, identity and unknown type; applyClipboardFilter) over JSON text parsed
// by the vault's parser, as a decrypted payload reaches them.

#include "content/ItemContent.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Every text the payload holds: member names, strings and the decimal text of numbers. Walked
// without recursion, since the parser accepts very deep input.
std::unordered_set<std::string> payloadTexts(const nlohmann::json& payload) {
    std::unordered_set<std::string> texts;
    std::vector<const nlohmann::json*> pending{&payload};
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        if (value->is_object()) {
            for (const auto& [name, element] : value->items()) {
                texts.insert(name);
                pending.push_back(&element);
            }
        } else if (value->is_array()) {
            for (const auto& element : *value) {
                pending.push_back(&element);
            }
        } else if (value->is_string()) {
            texts.insert(value->get<std::string>());
        } else if (value->is_number()) {
            texts.insert(value->dump());
        }
    }
    return texts;
}

bool withinSomeText(std::string_view part, const std::unordered_set<std::string>& texts) {
    if (texts.contains(std::string(part))) {
        return true;
    }
    for (const auto& text : texts) {
        if (text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool onlyOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// A field's text comes from the payload: dates and months are formed from one of its numbers, a
// menu choice's word from the code it stores, every other value is made of lines of its texts.
bool comesFromPayload(const ItemField& field, const std::unordered_set<std::string>& texts) {
    // A login's username and password rows have labels of their own.
    const bool ownLabel =
        field.role == ItemField::Role::Username || field.role == ItemField::Role::Password;
    if (!ownLabel && !field.label.empty() && !texts.contains(field.label)) {
        return false;
    }
    if (!field.clipboardFilter.empty() && !texts.contains(field.clipboardFilter)) {
        return false;
    }
    // A menu choice shows a word for the code it stores.
    if (field.kind == ItemField::Kind::Menu && !field.code.empty()) {
        return texts.contains(field.code);
    }
    switch (field.kind) {
    case ItemField::Kind::Date:
        return onlyOf(field.value, "-0123456789");
    case ItemField::Kind::MonthYear:
        return field.value.size() > 3 && onlyOf(field.value, "/0123456789") &&
               field.value[2] == '/';
    default:
        break;
    }
    std::string_view rest = field.value;
    while (true) {
        const std::size_t end = rest.find('\n');
        if (!withinSomeText(rest.substr(0, end), texts)) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(end + 1);
    }
}

// The item as shown of a listed item: every value is text of the payload (a login's username and
// password may be empty), a login is never its text, and a wipe leaves nothing.
void checkListed(const nlohmann::json& payload, const std::unordered_set<std::string>& texts) {
    for (const char* type : {"webforms.WebForm", "identities.Identity", "no.such.Type"}) {
        ItemContent content = readItemContent(ItemListing{type, "T", "", "", false}, payload);
        if (content.isLogin != (std::string_view(type) == "webforms.WebForm") ||
            (content.isLogin && content.text)) {
            std::abort();
        }
        content.forEachField([&texts](const ItemSection& /*section*/, const ItemField& field) {
            const bool mayBeEmpty =
                field.role == ItemField::Role::Username || field.role == ItemField::Role::Password;
            if (!(mayBeEmpty && field.value.empty()) && !comesFromPayload(field, texts)) {
                std::abort();
            }
        });
        for (const ItemField& field : content.formFields) {
            if (field.value.empty() || !texts.contains(field.value)) {
                std::abort();
            }
        }
        for (const auto& old : content.passwordHistory) {
            if (!texts.contains(old.password)) {
                std::abort();
            }
        }
        // The history's rows hold exactly its passwords, each concealed.
        const std::vector<ItemField> history = passwordHistoryFields(content);
        if (history.size() != content.passwordHistory.size()) {
            std::abort();
        }
        for (const ItemField& row : history) {
            if (row.kind != ItemField::Kind::Concealed || !texts.contains(row.value)) {
                std::abort();
            }
        }
        content.wipe();
        if (!content.sections.empty() || content.notes || content.text ||
            !content.formFields.empty()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = JsonParser::parse(fuzzsupport::asText(data, size));
    if (!json) {
        return 0;
    }
    const auto texts = payloadTexts(*json);
    checkListed(*json, texts);
    const ItemContent content = readItemContent(*json);
    if (!json->is_object() && content.isStructured()) {
        std::abort(); // only an object has members
    }
    if (content.notes && !texts.contains(*content.notes)) {
        std::abort();
    }
    for (const auto& section : content.sections) {
        if (section.fields.empty() || (!section.title.empty() && !texts.contains(section.title))) {
            std::abort();
        }
        for (const auto& field : section.fields) {
            if (field.value.empty() || !comesFromPayload(field, texts)) {
                std::abort();
            }
            // A copy keeps characters of the value, never more.
            if (applyClipboardFilter(field.value, field.clipboardFilter).size() >
                field.value.size()) {
                std::abort();
            }
        }
    }
    return 0;
}
