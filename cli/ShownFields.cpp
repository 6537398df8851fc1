/*
 * Flattens an item's content into labelled rows, then renders the rows as terminal text.
 * ShownField::of reads the content model, moves its values into rows in display order and wipes
 * the model at the end, so from then on the rows hold the secrets. Concealing happens only in
 * ShownField::text, which also passes what it prints through TerminalText; the rows keep the real
 * values.
 */
#include "cli/ShownFields.h"

#include "cli/TerminalText.h"
#include "content/ItemContent.h"
#include "content/SecretWipe.h"
#include "vault/ListedItem.h"

#include <QLocale>
#include <QString>

namespace {

// Indents the lines after the first by four spaces, so that they do not look like a new label.
void appendValue(std::string& text, const std::string& value) {
    for (const char letter : TerminalText::visible(value, TerminalText::LineBreaks::Kept)) {
        text += letter;
        if (letter == '\n') {
            text += "    ";
        }
    }
}

// The value as shown: a territory's code as its English name (also an address's last line).
std::string shownValue(ItemField& field) {
    if (field.code.empty() ||
        (field.kind != ItemField::Kind::Country && field.kind != ItemField::Kind::Address)) {
        return std::move(field.value);
    }
    const QLocale::Territory territory =
        QLocale::codeToTerritory(QString::fromStdString(field.code));
    if (territory == QLocale::AnyTerritory) {
        return std::move(field.value);
    }
    std::string name = QLocale::territoryToString(territory).toStdString();
    std::string value = std::move(field.value);
    if (value == field.code) {
        return name;
    }
    // Only a last line that is exactly the code is replaced: with code DE, an address whose last
    // line is "DE" ends in "Germany", while the same letters elsewhere stay.
    if (value.ends_with('\n' + field.code)) {
        value.replace(value.size() - field.code.size(), field.code.size(), name);
    }
    return value;
}

} // namespace

std::vector<ShownField> ShownField::of(const ListedItem& item, const nlohmann::json& payload,
                                       const std::string& folder, const std::string& location) {
    ItemListing listing = listingOf(item);
    if (!location.empty()) {
        listing.location = location;
    }
    ItemContent content = readItemContent(listing, payload);
    std::vector<ShownField> fields;
    // Moves label and value out of the field, so a field can be added only once.
    const auto add = [&fields](const std::string& section, ItemField& field) {
        const bool website =
            field.role == ItemField::Role::Website || field.role == ItemField::Role::FurtherWebsite;
        std::string label =
            website && field.label.empty() ? std::string("website") : std::move(field.label);
        fields.push_back({section, std::move(label), shownValue(field),
                          field.kind == ItemField::Kind::Concealed});
    };
    // The form fields go in once: before the first section that opens with a field of role Other,
    // or after all sections if there is none.
    bool formFieldsAdded = false;
    const auto addFormFields = [&] {
        if (!formFieldsAdded) {
            for (ItemField& field : content.formFields) {
                add("", field);
            }
            formFieldsAdded = true;
        }
    };
    for (ItemSection& section : content.sections) {
        // A login's further form fields follow its own rows and websites.
        if (!section.fields.empty() && section.fields.front().role == ItemField::Role::Other) {
            addFormFields();
        }
        for (ItemField& field : section.fields) {
            add(section.title, field);
        }
    }
    addFormFields();
    for (ItemField& old : passwordHistoryFields(content)) {
        if (old.label.empty()) {
            old.label = "unknown date";
        }
        add("Password History", old);
        wipeSecret(old.value);
    }
    if (content.notes) {
        fields.push_back({"", "notes", std::move(*content.notes), false});
    }
    // Tested before the folder is added, so a folder row does not keep the raw contents from being
    // shown.
    if (fields.empty() && content.text) {
        fields.push_back({"", "contents", std::move(*content.text), false});
    }
    if (!folder.empty()) {
        fields.push_back({"", "folder", folder, false});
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
    // A heading is written when the title differs from the previous row's, so neighbouring
    // sections of the same title share one. Null makes the first row start with a blank line.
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
