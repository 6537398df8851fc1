#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// What a viewer deliberately leaves out of a decrypted payload; every other value must be shown.
enum class NotShown {
    // The web page's workings: html* members, a form field's id, name, type and designation,
    // a section field's attributes ("a") and the identifiers "n", "k" and a section's "name".
    FormAttribute,
    // A form's buttons (type "I" submit, "B" other): their value is the button's caption.
    SubmitButton,
    // "customIcon", an image.
    CustomIcon,
    // An empty value, and a field or section title that labels nothing.
    EmptyField,
    // A flat member of a payload with sections that only repeats a section field's value (or is
    // a part of its date: "birthdate_dd"), and a login's flat members, which repeat its form.
    RepeatedBySections,
    // The label of a login's first website, whose row is labelled "Website" by the fixed pane.
    FirstWebsiteLabel,
};

// One value of the payload that the viewer must show, and the texts it may show it as.
struct PayloadValue {
    // Where it is ("sections[1].fields[0].v"): for messages, which never print the value.
    std::string path;
    // Any one of these, shown in the clear or behind Reveal, shows the value.
    std::vector<std::string> forms;
};

// Every value of `payload` (an item of `type`) that a viewer must show, with the forms it may
// take: a date as its calendar day, a month as MM/YYYY, a card type and a menu choice as their
// word, a territory's code as `territoryName(code)` (the code itself when that is empty), a
// password's replacement time as the local date and time. `notShown` counts what was left out,
// by kind.
std::vector<PayloadValue>
valuesToShow(const nlohmann::json& payload, std::string_view type,
             const std::function<std::string(std::string_view)>& territoryName,
             std::vector<NotShown>* notShown = nullptr);

// The paths of the values of `payload` of which no form is among `shown` (texts on show in the
// clear or behind Reveal, whole or line by line).
std::vector<std::string>
unshownValues(const nlohmann::json& payload, std::string_view type,
              const std::set<std::string>& shown,
              const std::function<std::string(std::string_view)>& territoryName);

// `texts` with each text's lines besides it, and a caption's text without its colon.
std::set<std::string> withLines(const std::vector<std::string>& texts);

} // namespace testsupport

namespace testsupport {

// A make-vault description of items that are hard to show whole: every kind of login form
// field, password history, dates near midnight, codes, nested folders, hostile texts.
nlohmann::json trickyVaultDescription();

} // namespace testsupport
