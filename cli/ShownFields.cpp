#include "cli/ShownFields.h"

#include "cli/TerminalText.h"
#include "content/ItemContent.h"
#include "vault/ListedItem.h"

namespace {

void appendValue(std::string& text, const std::string& value) {
    for (const char letter : TerminalText::visible(value, TerminalText::LineBreaks::Kept)) {
        text += letter;
        if (letter == '\n') {
            text += "    ";
        }
    }
}

} // namespace

std::vector<ShownField> ShownField::of(const ListedItem& item, const nlohmann::json& payload) {
    ItemContent content = readItemContent(listingOf(item), payload);
    std::vector<ShownField> fields;
    for (ItemSection& section : content.sections) {
        for (ItemField& field : section.fields) {
            const bool website = field.role == ItemField::Role::Website ||
                                 field.role == ItemField::Role::FurtherWebsite;
            std::string label =
                website && field.label.empty() ? std::string("website") : std::move(field.label);
            fields.push_back({section.title, std::move(label), std::move(field.value),
                              field.kind == ItemField::Kind::Concealed});
        }
    }
    if (content.notes) {
        fields.push_back({"", "notes", std::move(*content.notes), false});
    }
    if (fields.empty() && content.text) {
        fields.push_back({"", "contents", std::move(*content.text), false});
    }
    content.wipe();
    return fields;
}

std::string ShownField::text(const ListedItem& item, const std::vector<ShownField>& fields,
                             bool reveal) {
    std::string text = TerminalText::visible(item.title());
    text += '\n';
    text += TerminalText::visible(item.type());
    text += '\n';
    const std::string* section = nullptr;
    for (const ShownField& field : fields) {
        if (section == nullptr || *section != field.section) {
            text += "\n";
            if (!field.section.empty()) {
                text += TerminalText::visible(field.section) + "\n";
            }
            section = &field.section;
        }
        text += TerminalText::visible(field.label) + ": ";
        appendValue(text, field.concealed && !reveal ? std::string(dots) : field.value);
        text += "\n";
    }
    return text;
}
