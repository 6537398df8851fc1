#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ListedItem;

// An item's fields in the order the viewer's panes show them: a login's username, password and
// website first, then its further websites and its further form fields, then the sections of the
// content model (a login's only when they come from a "sections" array), then the password
// history (newest first, labelled by when each was replaced), then the notes, then the folder.
// Codes read as words: card types by name, territories by their English name. A payload in which
// the content model finds nothing is one field "contents" holding its property-list text, as the
// viewer shows such an item.
struct ShownField {
    // The title of the section the field belongs to; empty for none.
    std::string section;
    std::string label;
    std::string value;
    bool concealed = false;

    // `folder` is the path of the folder the item is filed in ("Personal / Health"); empty for
    // none.
    // `location` is the item's own location where its decryption gives one (see
    // DecryptedItem::location); empty: the listing's.
    static std::vector<ShownField> of(const ListedItem& item, const nlohmann::json& payload,
                                      const std::string& folder = {},
                                      const std::string& location = {});

    // The text `show` prints: the title, the type, then "label: value" lines (further lines of
    // a value indented), a section's title above its fields, concealed values as dots unless
    // `reveal`.
    static std::string text(const ListedItem& item, const std::vector<ShownField>& fields,
                            bool reveal);

    // What a concealed value reads as: always the same number of dots, so that it gives away
    // nothing of its length.
    static constexpr const char* dots = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";
};
