/*
 * Turns a decrypted item payload into the list of values a viewer has to display, each with the
 * texts that count as displaying it, and compares that list with the texts found on show. A Walk
 * goes through the JSON with the sections first and the flat members after them, because the flat
 * members are judged against the values and names the sections left behind. Values to display go
 * into one list, the kinds of what is left out into another. unshownValues repeats the walk and
 * reports the paths without a matching text; withLines prepares the texts on show for that
 * comparison. A vault description at the end supplies items that exercise these rules.
 */
#include "tests/support/PayloadWalk.h"

#include "content/ItemContent.h"
#include "content/ItemTypes.h"

#include <cstdio>

namespace testsupport {
namespace {

using json = nlohmann::json;

// Strings come back without quotes and numbers as JSON prints them, so 203002 gives "203002". A
// boolean, null, array or object gives the empty text, which callers treat as no value; the inside
// of an object or array has to be walked separately.
std::string textOf(const json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number()) {
        return value.dump();
    }
    return {};
}

// State of one walk over one payload. valuesToShow fills it by aggregate initialisation, so the
// order of the members must match that initialiser. The payload and territoryName are held by
// reference and must outlive the walk.
struct Walk {
    const json& payload;
    bool login;
    const std::function<std::string(std::string_view)>& territoryName;
    std::vector<PayloadValue> values;
    // One entry per omission, so a kind appears as often as it was met.
    std::vector<NotShown> skipped;
    // The values of the section fields, which flat members may repeat.
    std::set<std::string> sectionValues;
    // The "n" of the section fields, kept even when the field turns out to be empty;
    // repeatsSections looks up the start of a flat member's name here.
    std::set<std::string> sectionNames;

    void leaveOut(NotShown kind) { skipped.push_back(kind); }

    void add(std::string path, std::vector<std::string> forms) {
        values.push_back({std::move(path), std::move(forms)});
    }

    // Only a text of two bytes is looked up. Anything else, and a code for which the lookup gives
    // an empty name, stands for itself.
    std::string territory(const std::string& code) const {
        std::string name = code.size() == 2 ? territoryName(code) : std::string();
        return name.empty() ? code : name;
    }

    // Records the field's name and raw value for repeatsSections, then adds its label and its
    // value in the forms a viewer may use. An address adds one value per part or street line
    // instead of a single one.
    void sectionField(const std::string& path, const json& field) {
        if (!field.is_object()) {
            return;
        }
        for (const char* identifier : {"n", "k", "a"}) {
            if (field.contains(identifier)) {
                leaveOut(NotShown::FormAttribute);
            }
        }
        const std::string k = field.value("k", "");
        const std::string n = field.contains("n") ? textOf(field["n"]) : "";
        sectionNames.insert(n);
        const auto v = field.find("v");
        const std::string text = v == field.end() ? "" : textOf(*v);
        bool address = false;
        // An address counts as filled when at least one part has text. Its object has no text of
        // its own, so without this check it would be dropped as empty below.
        if (k == "address" && v != field.end() && v->is_object()) {
            for (const auto& part : *v) {
                address = address || !textOf(part).empty();
            }
        }
        // Returning before the label is added keeps the label of an empty field from being
        // demanded; the field counts as one omission.
        if (!address && text.empty()) {
            leaveOut(NotShown::EmptyField);
            return;
        }
        if (field.contains("t") && !textOf(field["t"]).empty()) {
            add(path + ".t", {textOf(field["t"])});
        }
        // The raw text is stored, not the displayed form: a flat "type" of "jcb" has to match the
        // field's "jcb", whatever name the card type is shown under. For an address this text is
        // empty, which is harmless because run handles empty flat members before it compares.
        sectionValues.insert(text);
        if (address) {
            for (const auto& [part, value] : v->items()) {
                const std::string line = textOf(value);
                if (line.empty()) {
                    leaveOut(NotShown::EmptyField);
                    continue;
                }
                sectionValues.insert(line);
                if (part == "street") {
                    // Several lines of a street each stand on a line of the address.
                    std::size_t start = 0;
                    for (std::size_t end; (end = line.find('\n', start)) != std::string::npos;
                         start = end + 1) {
                        // "1 Long Road\nFlat 2" becomes two values, "1 Long Road" and "Flat 2",
                        // both with the path ending in ".v.street".
                        add(path + ".v.street", {line.substr(start, end - start)});
                    }
                    add(path + ".v.street", {line.substr(start)});
                } else {
                    add(path + ".v." + part, {part == "country" ? territory(line) : line});
                }
            }
            return;
        }
        // The raw text is the accepted form unless a case below replaces or extends it. From here
        // on v exists, because a missing one gave an empty text and returned above.
        std::vector<std::string> forms{text};
        if (k == "date") {
            // A calendar day replaces the raw number, so showing the number would no longer count.
            // If no day can be worked out, the number stays the accepted form.
            if (auto day = calendarDate(payload, n, *v)) {
                forms = {*day};
            }
        } else if (k == "monthYear" && v->is_number_integer()) {
            // 203002 splits into 203002 % 100 = 2 and 203002 / 100 = 2030, giving "02/2030". It is
            // added beside the raw text, so either one is accepted.
            const auto number = v->get<long long>();
            char month[32];
            std::snprintf(month, sizeof month, "%02lld/%lld", number % 100, number / 100);
            forms.push_back(month);
        } else if (k == "cctype" && !cardTypeName(text).empty()) {
            forms = {cardTypeName(text)};
        } else if ((k == "menu" || k == "gender") && (text == "female" || text == "male")) {
            forms = {text == "female" ? "Female" : "Male"};
        } else if (n == "country") {
            forms = {territory(text)};
        }
        add(path + ".v", std::move(forms));
    }

    // The index in a path is the position in the JSON array, and skipped entries still count, so a
    // reported path leads straight to the entry.
    void sections(const json& list) {
        for (std::size_t s = 0; s < list.size(); ++s) {
            const json& section = list[s];
            if (!section.is_object()) {
                continue;
            }
            const std::string path = "sections[" + std::to_string(s) + "]";
            if (section.contains("name")) {
                leaveOut(NotShown::FormAttribute);
            }
            // Whether the title is needed depends on the fields, so the count is taken before
            // them: a title is demanded only if a field of its section added a value.
            const std::size_t before = values.size();
            if (section.contains("fields") && section["fields"].is_array()) {
                for (std::size_t f = 0; f < section["fields"].size(); ++f) {
                    sectionField(path + ".fields[" + std::to_string(f) + "]", section["fields"][f]);
                }
            }
            const std::string title = section.contains("title") ? textOf(section["title"]) : "";
            if (!title.empty()) {
                if (values.size() > before) {
                    add(path + ".title", {title});
                } else {
                    leaveOut(NotShown::EmptyField);
                }
            }
        }
    }

    // Lists the filled fields of a login form. Buttons are sorted out before the check for an
    // empty value, so a button without a caption still counts as a button. A field without a type
    // is treated like any other and its value is demanded.
    void formFields(const json& list) {
        for (std::size_t f = 0; f < list.size(); ++f) {
            const json& field = list[f];
            if (!field.is_object()) {
                continue;
            }
            for (const char* attribute : {"id", "name", "type", "designation"}) {
                if (field.contains(attribute)) {
                    leaveOut(NotShown::FormAttribute);
                }
            }
            const std::string type = field.value("type", "");
            const std::string value = field.contains("value") ? textOf(field["value"]) : "";
            if (type == "I" || type == "B") {
                leaveOut(NotShown::SubmitButton);
            } else if (value.empty()) {
                leaveOut(NotShown::EmptyField);
            } else {
                add("fields[" + std::to_string(f) + "].value", {value});
            }
        }
    }

    void urls(const json& list) {
        for (std::size_t u = 0; u < list.size(); ++u) {
            const json& url = list[u];
            if (!url.is_object()) {
                continue;
            }
            const std::string path = "URLs[" + std::to_string(u) + "]";
            const std::string address = url.contains("url") ? textOf(url["url"]) : "";
            if (address.empty()) {
                // The label goes with its missing address: {"url": "", "label": "nothing"} is one
                // omission and "nothing" is not demanded.
                leaveOut(NotShown::EmptyField);
                continue;
            }
            add(path + ".url", {address});
            const std::string label = url.contains("label") ? textOf(url["label"]) : "";
            if (label.empty()) {
                continue;
            }
            // The position in the list decides, not the first filled address. When entry 0 has no
            // address, the label of entry 1 is still demanded.
            if (u == 0 && login) {
                leaveOut(NotShown::FirstWebsiteLabel);
            } else {
                add(path + ".label", {label});
            }
        }
    }

    void history(const json& list) {
        for (std::size_t h = 0; h < list.size(); ++h) {
            const json& entry = list[h];
            if (!entry.is_object()) {
                continue;
            }
            const std::string value = entry.contains("value") ? textOf(entry["value"]) : "";
            if (value.empty()) {
                leaveOut(NotShown::EmptyField);
                continue;
            }
            const std::string path = "passwordHistory[" + std::to_string(h) + "]";
            add(path + ".value", {value});
            // An entry without a time, or with a time of zero or less, is demanded without a date.
            if (entry.contains("time") && entry["time"].is_number() &&
                entry["time"].get<double>() > 0) {
                add(path + ".time", {localDateTime(entry["time"].get<std::int64_t>())});
            }
        }
    }

    // A flat member that a section field repeats, whole or as a part of its date.
    bool repeatsSections(const std::string& name, const std::string& value) const {
        // Catches exact copies, such as a flat "ccnum" holding the same number as the section's
        // field.
        if (sectionValues.contains(value)) {
            return true;
        }
        // Date parts differ from the section's value, so the name decides: "birthdate_dd" with "1"
        // matches no section value but is still a repeat.
        for (const char* suffix : {"_dd", "_mm", "_yy", "_local"}) {
            if (name.ends_with(suffix)) {
                return true;
            }
        }
        // The parts of an address, a card's expiry ("expiry_mm") and a flat duplicate of a field
        // that a section shows under another form.
        const auto cut = name.rfind('_');
        // Cuts at the last underscore: "address_zip" is a repeat if a section field has the name
        // "address". A name without an underscore can match by value only.
        return cut != std::string::npos && sectionNames.contains(name.substr(0, cut));
    }

    // A payload that is not an object leaves both lists empty.
    void run() {
        if (!payload.is_object()) {
            return;
        }
        const bool sectioned = payload.contains("sections") && payload["sections"].is_array();
        if (sectioned) {
            // Must run before the loop below, which relies on sectionValues and sectionNames being
            // complete.
            sections(payload["sections"]);
        }
        for (const auto& [name, value] : payload.items()) {
            if (name == "sections") {
                continue;
            }
            if (name == "customIcon") {
                leaveOut(NotShown::CustomIcon);
            } else if (name.starts_with("html")) {
                leaveOut(NotShown::FormAttribute);
            } else if (name == "fields" && value.is_array() && login) {
                formFields(value);
            } else if (name == "URLs" && value.is_array() && login) {
                urls(value);
            } else if (name == "passwordHistory" && value.is_array()) {
                // Not limited to logins: a plain password item can have a history too.
                history(value);
            } else if (name == "notesPlain") {
                if (textOf(value).empty()) {
                    leaveOut(NotShown::EmptyField);
                } else {
                    // Notes are demanded for every type and are never dismissed as a repeat. The
                    // whole text is the single form, line breaks included.
                    add(name, {textOf(value)});
                }
            } else if (textOf(value).empty()) {
                leaveOut(NotShown::EmptyField);
            } else if (login || (sectioned && repeatsSections(name, textOf(value)))) {
                // In a login this applies to a flat member whether or not the form holds the same
                // value. In other types it takes a sections array and a match in repeatsSections.
                leaveOut(NotShown::RepeatedBySections);
            } else {
                // Reached, for example, by the "password" of an item without sections, which is
                // then the only place that value stands.
                add(name, {textOf(value)});
            }
        }
    }
};

} // namespace

std::vector<PayloadValue>
valuesToShow(const json& payload, std::string_view type,
             const std::function<std::string(std::string_view)>& territoryName,
             std::vector<NotShown>* notShown) {
    Walk walk{payload, categoryOf(type) == ItemType::Category::Login, territoryName, {}, {}, {},
              {}};
    walk.run();
    // The caller's list is replaced, not extended.
    if (notShown != nullptr) {
        *notShown = std::move(walk.skipped);
    }
    return std::move(walk.values);
}

// A value counts as shown if one of its forms equals an entry of `shown` exactly; part of a longer
// text is not enough. A path can occur twice, as when two lines of one street are both missing.
std::vector<std::string>
unshownValues(const json& payload, std::string_view type, const std::set<std::string>& shown,
              const std::function<std::string(std::string_view)>& territoryName) {
    std::vector<std::string> missing;
    for (const PayloadValue& value : valuesToShow(payload, type, territoryName)) {
        bool found = false;
        for (const std::string& form : value.forms) {
            found = found || shown.contains(form);
        }
        if (!found) {
            missing.push_back(value.path);
        }
    }
    return missing;
}

// Whole texts are kept beside their lines because multi-line notes are compared whole while street
// lines are compared one by one. Only a colon at the very end of a text is dropped: "username:"
// also gives "username", but a colon ending an inner line stays.
std::set<std::string> withLines(const std::vector<std::string>& texts) {
    std::set<std::string> all;
    for (const std::string& text : texts) {
        all.insert(text);
        if (text.ends_with(':')) {
            all.insert(text.substr(0, text.size() - 1));
        }
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            all.insert(text.substr(start, end - start));
        }
        all.insert(text.substr(start));
    }
    return all;
}

} // namespace testsupport

namespace testsupport {

// The texts hold markup, a text-direction control character and line breaks, and some fields are
// empty or have no name. The card and the identity repeat section values as flat members. Read as
// seconds since 1970 in UTC, the birthdate 951829200 is 29 February 2000, 13:00, while the flat
// members say 1 March; the anniversary 1704067200 is exactly midnight on 1 January 2024, so a zone
// west of UTC would put it on the day before.
nlohmann::json trickyVaultDescription() {
    return R"({
  "password": "tricky",
  "iterations": 1000,
  "seed": 24,
  "keys": [{"level": "SL5"}, {"level": "SL3"}],
  "items": [
    {"identifier": "F0000000000000000000000000000001", "type": "system.folder.Regular",
     "title": "Outer", "payload": {}},
    {"identifier": "F0000000000000000000000000000002", "type": "system.folder.Regular",
     "title": "Inner <b>", "folder": "F0000000000000000000000000000001", "payload": {}},
    {"title": "Every form field", "location": "forms.example.com",
     "folder": "F0000000000000000000000000000002",
     "payload": {
       "fields": [
         {"designation": "username", "name": "0.1.2", "type": "T", "value": "user\u202eevil"},
         {"designation": "password", "name": "0.1.3", "type": "P", "value": "pw<script>"},
         {"name": "0.1.4", "type": "P", "value": "second secret"},
         {"name": "", "type": "T", "value": "unnamed text"},
         {"name": "Secret Word", "value": "untyped word"},
         {"name": "confirm_pass", "type": "T", "value": "looks like text"},
         {"name": "email", "type": "E", "value": "a@b.example"},
         {"name": "terms", "type": "C", "value": "\u2713"},
         {"name": "lang", "type": "S", "value": "de"},
         {"name": "", "type": "T", "value": ""},
         {"name": "go", "type": "I", "value": "Sign in"},
         {"name": "other", "type": "B", "value": "Reset"}],
       "URLs": [{"url": "", "label": "nothing"}, {"url": "https://two.example", "label": "Store"},
                {"url": "three.example/path"}],
       "htmlAction": "https://forms.example.com/post", "htmlMethod": "POST",
       "passwordHistory": [{"value": "oldest", "time": 1000000000},
                           {"value": "newest", "time": 1700000000}, {"value": "undated"}],
       "notesPlain": "line one\n<i>line two</i>"}},
    {"type": "wallet.financial.CreditCard", "title": "Card",
     "payload": {
       "ccnum": "4111 1111 1111 1111", "type": "jcb", "expiry_mm": "2", "expiry_yy": "2030",
       "sections": [{"name": "", "title": "", "fields": [
         {"k": "cctype", "n": "type", "t": "type", "v": "jcb"},
         {"k": "string", "n": "ccnum", "t": "number", "v": "4111 1111 1111 1111",
          "a": {"clipboardFilter": "0123456789"}},
         {"k": "monthYear", "n": "expiry", "t": "expiry date", "v": 203002},
         {"k": "URL", "n": "website", "t": "website", "v": "www.card.example"},
         {"k": "cctype", "n": "other", "t": "other type", "v": "galactic"}]}]}},
    {"type": "identities.Identity", "title": "Dates",
     "payload": {
       "birthdate_dd": "1", "birthdate_mm": "3", "birthdate_yy": "2000", "country": "jp",
       "sections": [
         {"name": "name", "title": "Identification", "fields": [
           {"k": "date", "n": "birthdate", "t": "birth date", "v": 951829200},
           {"k": "date", "n": "anniversary", "t": "anniversary", "v": 1704067200},
           {"k": "gender", "n": "sex", "t": "sex", "v": "male"},
           {"k": "string", "n": "country", "t": "country", "v": "jp"}]},
         {"name": "address", "title": "Address", "fields": [
           {"k": "address", "n": "address", "t": "address",
            "v": {"street": "1 Long Road\nFlat 2", "city": "Kyoto", "zip": "600", "country": "jp"}}]},
         {"name": "empty", "title": "Nothing here", "fields": [{"k": "string", "n": "x", "t": "x"}]}]}},
    {"type": "passwords.Password", "title": "Plain",
     "payload": {"password": "flat secret", "passwordHistory": [{"value": "was", "time": 1600000000}]}}
  ]
})"_json;
}

} // namespace testsupport
