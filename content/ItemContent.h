#pragma once

#include "content/ItemListing.h"

#include <cstdint>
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
        // A territory: `value` and `code` hold the vault's code ("ca"); each reader shows the
        // territory's name for it (the panes in the user's language), the code when unknown.
        Country,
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
    // The code the vault stores where `value` shows its word instead: a card type ("amex"), a
    // menu choice ("female"), a territory ("ca", also of an address, whose last line it is).
    // Empty when the value is the stored text.
    std::string code;
    // A field without a readable name of its own is labelled by its kind: `kindLabel` is that
    // English word ("Password", "Text field"), marked for translation in context "FieldKind",
    // and `kindNumber` counts the fields of that kind from 2 on (0: the first or only one);
    // `label` then reads "Password 2". Empty for a field labelled by its own name.
    std::string kindLabel;
    int kindNumber = 0;

    // What the field is to a login: its username, its password, its own website (the first) or
    // a further one; Other for every other field. A website's label is empty unless the payload
    // names it: each reader then says "website" in its own words.
    enum class Role { Other, Username, Password, Website, FurtherWebsite };
    Role role = Role::Other;

    // Whether the value is a one-time password's seed (content/OneTimePasswordField.h): an
    // otpauth URI or a Base32 secret. Such a field is concealed; the panes show its current code.
    bool oneTimePassword = false;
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

    // Set by the reader of a listed item (readItemContent with an ItemListing) only:

    // Whether the item is a login, and whether its payload has a "URLs" array (without one its
    // pane says so instead of showing a website).
    bool isLogin = false;
    bool hasWebsites = false;
    // A login's further form fields: every "fields" element with a value other than its username
    // and password and buttons ("I", "B"), in the payload's order. Labelled by the field's name
    // where that is a readable word ("Secret Word", "email"), else by its kind ("Password 2",
    // "Text field"); concealed when of type "P" or named for a password. Shown below the login's
    // own rows by the panes and `show`, kept by the exports.
    std::vector<ItemField> formFields;
    // The payload's "passwordHistory": earlier passwords and when they were replaced (Unix
    // seconds, 0 when unknown), in the vault's order (see passwordHistoryFields for the shown
    // order).
    struct OldPassword {
        std::string password;
        std::int64_t time = 0;
    };
    std::vector<OldPassword> passwordHistory;
    // An identity's address in its parts: of its first "address" section field, else of its flat
    // members ("address1", "city", "state", "zip", "country").
    struct Address {
        std::string street, city, state, zip, country;
    };
    std::optional<Address> address;
    // The payload's property-list text, for an item other than a login in which nothing is
    // structured: what is shown of it instead (a folder shows the items filed in it).
    std::optional<std::string> text;

    // Whether there is anything to show as fields or notes. When not, a pane shows the payload's
    // property-list text instead.
    bool isStructured() const;
    // The fields of every section in order, with the title of their section.
    template <class Visit> void forEachField(Visit&& visit) const {
        for (const ItemSection& section : sections) {
            for (const ItemField& field : section.fields) {
                visit(section, field);
            }
        }
    }
    // Overwrites every value it holds (secrets among them) before they are freed.
    void wipe();
};

// Reads the payload leniently and never throws for any JSON value:
//
// - With a "sections" array that yields a field: one section per object element, titled by its
// "title"; one field per
//   object element of its "fields", labelled by "t" (else "n"), its kind from "k": "concealed",
//   "email", "phone", "URL", "date" (Unix seconds, shown as the local date YYYY-MM-DD),
//   "monthYear" (YYYYMM, shown MM/YYYY), "address" (an object: street, city, state, zip and
//   country, one line each), "menu", "cctype", "gender" (their value text), anything else as text.
//   The payload's flat members repeat these fields, so they are not shown again; those that no
//   section repeats (by the field's name or a part of it, "birthdate_dd", an address's parts, or
//   its value) follow as a section without a title, as below.
// - Without one: the flat string members, in key order, labelled by their member name;
//   "password" (and other members that name a password or a PIN, and "cvv") is concealed.
//
// In both cases a field holding a one-time password's seed is concealed and marked as one
// (ItemField::oneTimePassword), "notesPlain" is the notes, and "customIcon" (an image) is never a
// field. A value of an unexpected type (null, boolean, array, object where text belongs), or an
// empty one, makes no field; numbers stand as their decimal text.
ItemContent readItemContent(const nlohmann::json& payload);

// The item as shown, by the panes, `vorrel-cli show` and every export alike: readItemContent's
// fields (secret plain members by isSecretMember of content/ItemTypes.h), and for a login (its
// type's category) first its own section of username, password and website, by readWebFormFields's
// rules, and a section of its further websites (every later "URLs" element with a non-empty string
// "url", labelled by its "label"); a website that is empty is none. A login's flat members are its
// form's workings: only "sections" fields are its own. Besides: the form fields, the password
// history, an identity's address, and the property-list text where nothing is structured.
ItemContent readItemContent(const ItemListing& listing, const nlohmann::json& payload);

// The password history as rows: each old password concealed, labelled by the local date and time
// it was replaced ("2012-09-17 08:35", "" when unknown), newest first.
std::vector<ItemField> passwordHistoryFields(const ItemContent& content);

// The calendar day a "date" field means, as YYYY-MM-DD: of the payload's own members `name`_dd,
// `name`_mm and `name`_yy where they form a date, else of the timestamp `seconds` read
// independently of any time zone (see the rule in ItemContent.cpp). Absent for no such day.
std::optional<std::string> calendarDate(const nlohmann::json& payload, std::string_view name,
                                        const nlohmann::json& seconds);

// A time as the viewer's local date and time, "YYYY-MM-DD HH:MM"; empty when out of range.
std::string localDateTime(std::int64_t seconds);

// The English name of a card type's code ("amex" → "American Express"); empty when unknown.
std::string cardTypeName(std::string_view code);

// The characters of `value` (UTF-8 code points) that occur in `filter`, in order. An empty
// filter keeps everything.
std::string applyClipboardFilter(std::string_view value, std::string_view filter);
