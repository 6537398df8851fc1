/*
 * Adds form fields, the folder path and former passwords to an item's existing sections. The first
 * two go right after the login's own sections, the history at the very end.
 */
#include "detail/ItemExtraRows.h"

#include <algorithm>

QString ItemExtraRows::folderCaption() {
    return tr("Folder");
}

QString ItemExtraRows::historyTitle() {
    return tr("Password History");
}

QString ItemExtraRows::unknownDateText() {
    return tr("Unknown date");
}

void ItemExtraRows::addTo(std::vector<ItemSection>& sections, const ItemContent& content,
                          const QString& folderPath) {
    // The login's own rows and websites come first; its form fields and the folder follow them.
    const auto ownEnd = std::ranges::find_if(sections, [](const ItemSection& section) {
        return section.fields.empty() || section.fields.front().role == ItemField::Role::Other;
    });
    ItemSection near;
    near.fields = content.formFields;
    if (!folderPath.isEmpty()) {
        ItemField folder;
        folder.label = folderCaption().toStdString();
        folder.value = folderPath.toStdString();
        near.fields.push_back(std::move(folder));
    }
    if (!near.fields.empty()) {
        // Extra rows join the preceding section if it has no title; after a titled one, or with
        // nothing before, they form a section of their own. Testing begin() first keeps std::prev
        // valid.
        if (ownEnd != sections.begin() && std::prev(ownEnd)->title.empty()) {
            auto& fields = std::prev(ownEnd)->fields;
            fields.insert(fields.end(), std::make_move_iterator(near.fields.begin()),
                          std::make_move_iterator(near.fields.end()));
        } else {
            sections.insert(ownEnd, std::move(near));
        }
    }
    ItemSection history{historyTitle().toStdString(), passwordHistoryFields(content)};
    for (ItemField& old : history.fields) {
        if (old.label.empty()) {
            old.label = unknownDateText().toStdString();
        }
    }
    if (!history.fields.empty()) {
        sections.push_back(std::move(history));
    }
}
