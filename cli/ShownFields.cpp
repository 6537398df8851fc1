#include "cli/ShownFields.h"

#include "content/DictionaryDescription.h"
#include "content/ItemContent.h"
#include "content/WebFormFields.h"
#include "vault/JsonMember.h"
#include "vault/ListedItem.h"

namespace {

void appendValue(std::string& text, const std::string& value) {
    for (const char letter : value) {
        text += letter;
        if (letter == '\n') {
            text += "    ";
        }
    }
}

} // namespace

std::vector<ShownField> ShownField::of(const ListedItem& item, const nlohmann::json& payload) {
    std::vector<ShownField> fields;
    const bool isLogin = item.type() == "webforms.WebForm";
    if (isLogin) {
        const WebFormFields form = readWebFormFields(payload);
        if (form.username) {
            fields.push_back({"", "username", *form.username, false});
        }
        if (form.password) {
            fields.push_back({"", "password", *form.password, true});
        }
        if (form.website) {
            fields.push_back({"", "website", *form.website, false});
        }
        // Every further website, by its label when it has one.
        if (const nlohmann::json* urls = arrayMember(payload, "URLs")) {
            for (std::size_t index = 1; index < urls->size(); ++index) {
                const std::string* url = stringMember((*urls)[index], "url");
                if (url == nullptr || url->empty()) {
                    continue;
                }
                const std::string* label = stringMember((*urls)[index], "label");
                fields.push_back(
                    {"", label != nullptr && !label->empty() ? *label : "website", *url, false});
            }
        }
    }
    ItemContent content = readItemContent(payload);
    // A login's flat members are its form's workings, not fields of its own.
    if (isLogin && !content.sectioned) {
        content.sections.clear();
    }
    for (ItemSection& section : content.sections) {
        for (ItemField& field : section.fields) {
            fields.push_back({section.title, std::move(field.label), std::move(field.value),
                              field.kind == ItemField::Kind::Concealed});
        }
    }
    if (content.notes) {
        fields.push_back({"", "notes", std::move(*content.notes), false});
    }
    if (fields.empty() && !isLogin) {
        fields.push_back({"", "contents", describePropertyList(payload), false});
    }
    return fields;
}

std::string ShownField::text(const ListedItem& item, const std::vector<ShownField>& fields,
                             bool reveal) {
    std::string text(item.title());
    text += '\n';
    text += item.type();
    text += '\n';
    const std::string* section = nullptr;
    for (const ShownField& field : fields) {
        if (section == nullptr || *section != field.section) {
            text += "\n";
            if (!field.section.empty()) {
                text += field.section + "\n";
            }
            section = &field.section;
        }
        text += field.label + ": ";
        appendValue(text, field.concealed && !reveal ? std::string(dots) : field.value);
        text += "\n";
    }
    return text;
}
