#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the item panes show of a decrypted payload: ordered sections of labelled fields and the
// notes. Needs nothing but the standard library and nlohmann/json, so that it can be exercised on
// arbitrary input without a GUI.
struct ItemField {
    // How the value reads and behaves: Concealed values are masked until revealed, URL values may
    // be links; the others differ only in how their text was formed (see readItemContent).
    enum class Kind {
        Text,
        Concealed,
        Email,
        Phone,
        URL,
        Date,
        MonthYear,
        Address,
        Menu,
    };

    std::string label;
    // What the payload calls the field: a section field's "n", a flat member's name (empty when
    // there is none). Not shown; lets an exporter tell a card's number from its other fields.
    std::string name;
    // The text shown (and copied); several lines for an address.
    std::string value;
    Kind kind = Kind::Text;
    // The characters a copy keeps ("a" → "clipboardFilter"); empty: the whole value is copied.
    std::string clipboardFilter;
};

struct ItemSection {
    // Empty when the section has no title of its own.
    std::string title;
    std::vector<ItemField> fields;
};

struct ItemContent {
    std::vector<ItemSection> sections;
    // "notesPlain"; absent when the payload has none or it is empty.
    std::optional<std::string> notes;
    // Whether the fields came from a "sections" array (else from the payload's flat members).
    bool sectioned = false;

    // Whether there is anything to show as fields or notes. When not, a pane shows the payload's
    // property-list text instead.
    bool isStructured() const;
};

// Reads the payload leniently and never throws for any JSON value:
//
// - With a "sections" array that yields a field: one section per object element, titled by its
// "title"; one field per
//   object element of its "fields", labelled by "t" (else "n"), its kind from "k": "concealed",
//   "email", "phone", "URL", "date" (Unix seconds, shown as the local date YYYY-MM-DD),
//   "monthYear" (YYYYMM, shown MM/YYYY), "address" (an object: street, city, state, zip and
//   country, one line each), "menu", "cctype", "gender" (their value text), anything else as text.
//   The payload's flat members repeat these fields, so they are not shown again.
// - Without one: the flat string members, in key order, labelled by their member name;
//   "password" (and other members that name a password or a PIN, and "cvv") is concealed.
//
// In both cases "notesPlain" is the notes, and "customIcon" (an image) is never a field. A value
// of an unexpected type (null, boolean, array, object where text belongs), or an empty one, makes
// no field; numbers stand as their decimal text.
ItemContent readItemContent(const nlohmann::json& payload);

// The characters of `value` (UTF-8 code points) that occur in `filter`, in order. An empty
// filter keeps everything.
std::string applyClipboardFilter(std::string_view value, std::string_view filter);
