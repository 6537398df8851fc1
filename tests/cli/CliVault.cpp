/*
 * Describes the vaults that the command-line tests run against, as JSON that lists the items with
 * their folders, times and payloads. A basic description covers the item types and awkward
 * characters; a second one starts from a copy of it and adds nested folders, a favourite and a
 * longer password history. The fixture's constructors pass a description on to the member that
 * holds the vault, with the basic one as the default. Identifiers are fixed and refer to each
 * other as plain text, so a folder reference has to match its folder's identifier exactly.
 */
#include "tests/cli/CliVault.h"

#include <stdexcept>

namespace clitest {

// One folder and nine further entries, among them a trashed login and a tombstone. Tests that name
// titles, identifiers or counts depend on these values.
nlohmann::json sampleDescription() {
    using json = nlohmann::json;
    // The password holds a quote, a comma, angle brackets and an ampersand, and the note a line
    // break, quotes and a comma: characters that need escaping in CSV or markup. Beside the user
    // name and password there are fields without a designation, and there are two URLs.
    const json login = {
        {"fields",
         {{{"name", "email"},
           {"value", "sam@example.com"},
           {"type", "E"},
           {"designation", "username"}},
          {{"name", "pass"}, {"value", "p<&>\"ss,1"}, {"type", "P"}, {"designation", "password"}},
          {{"name", "pin"}, {"value", "4242"}, {"type", "P"}},
          {{"name", "remember"}, {"value", "\u2713"}, {"type", "C"}},
          {{"name", "go"}, {"value", "Sign in"}, {"type", "I"}}}},
        {"URLs", {{{"url", "https://mail.example.com/login"}}, {{"url", "https://m.example.com"}}}},
        {"notesPlain", "line one\nline \"two\", with comma"}};
    // Cards keep their data in sections, not in a field list. The first section has an empty name
    // and title, and the expiry value is a number while the others are strings, so a reader has to
    // cope with both.
    const json card = {
        {"sections",
         {{{"name", ""},
           {"title", ""},
           {"fields",
            {{{"k", "string"}, {"n", "cardholder"}, {"t", "cardholder name"}, {"v", "Sam Rivera"}},
             {{"k", "cctype"}, {"n", "type"}, {"t", "type"}, {"v", "mc"}},
             {{"k", "string"}, {"n", "ccnum"}, {"t", "number"}, {"v", "5555 4444"}},
             {{"k", "concealed"}, {"n", "cvv"}, {"t", "verification number"}, {"v", "321"}},
             {{"k", "monthYear"}, {"n", "expiry"}, {"t", "expiry date"}, {"v", 202608}}}}},
          {{"name", "contact"},
           {"title", "Contact"},
           {"fields",
            {{{"k", "string"}, {"n", "bank"}, {"t", "issuing bank"}, {"v", "Example Bank"}}}}}}}};
    // The address value is an object with parts of its own, unlike the plain strings around it, so
    // code that expects text in every field would fail here.
    const json identity = {
        {"sections",
         {{{"name", "name"},
           {"title", "Identification"},
           {"fields",
            {{{"k", "string"}, {"n", "firstname"}, {"t", "first name"}, {"v", "Sam"}},
             {{"k", "string"}, {"n", "lastname"}, {"t", "last name"}, {"v", "Rivera"}},
             {{"k", "string"}, {"n", "nickname"}, {"t", "nickname"}, {"v", "Sammy"}}}}},
          {{"name", "address"},
           {"title", "Address"},
           {"fields",
            {{{"k", "address"},
              {"n", "address"},
              {"t", "address"},
              {"v",
               {{"street", "1 Main St"},
                {"city", "Springfield"},
                {"state", "OR"},
                {"zip", "97477"},
                {"country", "us"}}}},
             {{"k", "email"}, {"n", "email"}, {"t", "email"}, {"v", "sam@example.org"}}}}}}}};
    // Some entries carry an edge case. Mail backup has a password starting with an equals sign,
    // which a spreadsheet would take for a formula, and a history entry without a time. Ørsted
    // Energi has letters outside ASCII in its title and password. The secure note mixes a Windows
    // line ending with a tab. Northwind Mail is the one entry placed in the Work folder.
    return {
        {"password", password},
        {"iterations", 10},
        {"seed", 13},
        {"items",
         {{{"identifier", "F0000000000000000000000000000001"},
           {"type", "system.folder.Regular"},
           {"title", "Work"}},
          {{"identifier", "A0000000000000000000000000000001"},
           {"title", "Northwind Mail"},
           {"location", "https://mail.example.com/login"},
           {"folder", "F0000000000000000000000000000001"},
           {"payload", login}},
          {{"identifier", "A0000000000000000000000000000002"},
           {"title", "Mail backup"},
           {"location", "https://backup.example.net"},
           {"members", {{"createdAt", 1300000000}, {"updatedAt", 1500000000}}},
           {"payload",
            {{"passwordHistory", {{{"value", "older"}, {"time", 1400000000}}, {{"value", "x"}}}},
             {"fields",
              {{{"name", "username"}, {"value", "backup"}, {"designation", "username"}},
               {{"name", "password"}, {"value", "=1+2"}, {"designation", "password"}}}}}}},
          {{"identifier", "A0000000000000000000000000000003"},
           {"title", "Ørsted Energi"},
           {"location", "https://orsted.example.net"},
           {"payload",
            {{"fields",
              {{{"name", "username"}, {"value", "kunde"}, {"designation", "username"}},
               {{"name", "password"},
                {"value", "Vindm\u00f8lle"},
                {"designation", "password"}}}}}}},
          {{"identifier", "A0000000000000000000000000000004"},
           {"type", "securenotes.SecureNote"},
           {"title", "Lock, \"bike\""},
           {"payload", {{"notesPlain", "4-1-7-9\r\nand\ttab"}}}},
          {{"identifier", "A0000000000000000000000000000005"},
           {"type", "wallet.financial.CreditCard"},
           {"title", "Travel card"},
           {"payload", card}},
          {{"identifier", "A0000000000000000000000000000006"},
           {"type", "identities.Identity"},
           {"title", "Me"},
           {"payload", identity}},
          {{"identifier", "A0000000000000000000000000000007"},
           {"type", "passwords.Password"},
           {"title", "NAS admin"},
           {"payload", {{"password", "r4ck"}, {"notesPlain", "in the rack"}}}},
          {{"identifier", "A0000000000000000000000000000008"},
           {"title", "Old login"},
           {"members", {{"trashed", true}}},
           {"payload",
            {{"fields",
              {{{"name", "username"}, {"value", "old"}, {"designation", "username"}},
               {{"name", "password"}, {"value", "gone"}, {"designation", "password"}}}}}}},
          {{"identifier", "A0000000000000000000000000000009"},
           {"type", "system.Tombstone"},
           {"title", "Deleted"},
           {"payload", json::object()}}}}};
}

// Extends the basic sample in two steps: first existing items are changed in place, then new
// entries are appended. Changes to the sample therefore show up here too.
nlohmann::json migrationDescription() {
    using json = nlohmann::json;
    json description = sampleDescription();
    json& items = description["items"];
    // Returns a reference into the array, so the result must not be kept across a push_back, which
    // may move the elements. The calls below use it at once, before anything is appended.
    const auto itemTitled = [&items](const std::string& title) -> json& {
        // Takes the first match. Entries without a title compare as empty, so they are passed over
        // and do not throw.
        for (json& item : items) {
            if (item.value("title", "") == title) {
                return item;
            }
        }
        // Stops with the title in the message if the sample no longer has the item, where a silent
        // miss would leave the description unchanged.
        throw std::runtime_error("no item " + title);
    };
    // Puts the trashed login into the Health folder, which is added further down; the reference is
    // just text, so the order does not matter here.
    itemTitled("Old login")["folder"] = "F0000000000000000000000000000003";
    // Section 1 is the address and its field 0 the address object. The positions must follow the
    // sample: on a mutable JSON value, a missing key or index is created and does not fail.
    itemTitled("Me")["payload"]["sections"][1]["fields"][0]["v"]["street"] = "1 Main St\nApt 4";
    // Personal is the parent of Health and Social, so a path through the folders can be two levels
    // deep, as for an item in Health.
    const json folders = {
        {{"identifier", "F0000000000000000000000000000002"},
         {"type", "system.folder.Regular"},
         {"title", "Personal"}},
        {{"identifier", "F0000000000000000000000000000003"},
         {"type", "system.folder.Regular"},
         {"title", "Health"},
         {"folder", "F0000000000000000000000000000002"}},
        {{"identifier", "F0000000000000000000000000000004"},
         {"type", "system.folder.Regular"},
         {"title", "Social"},
         {"folder", "F0000000000000000000000000000002"}},
    };
    // Appended after the sample's ten entries, so a child folder comes later in the list than its
    // parent but also later than an item that refers to it.
    for (const json& folder : folders) {
        items.push_back(folder);
    }
    // As the application writes a favourite: its position in openContents and at the top.
    items.push_back(
        {{"identifier", "A0000000000000000000000000000010"},
         {"title", "Clinic"},
         {"location", "https://clinic.example.org"},
         {"folder", "F0000000000000000000000000000003"},
         {"members",
          {{"faveIndex", 300},
           {"openContents", {{"faveIndex", 300}, {"tags", {"Sample", "Medical"}}}},
           {"createdAt", 1300000000},
           {"updatedAt", 1500000000}}},
         {"payload",
          {{"passwordHistory",
            {{{"value", "second"}, {"time", 1450000000}},
             {{"value", "first"}, {"time", 1400000000}}}},
           {"fields",
            {{{"name", "username"}, {"value", "patient"}, {"designation", "username"}},
             {{"name", "password"}, {"value", "third"}, {"designation", "password"}}}}}}});
    // The array now holds fourteen entries: ten from the sample, three folders and Clinic.
    // Clinic's history runs from newer to older, "second" before "first", with "third" as the
    // present password.
    return description;
}

// The temporary description lives until the delegated constructor has finished.
CliVault::CliVault() : CliVault(sampleDescription()) {}

// The description is used as given, with no defaults merged in here, so a caller with its own
// description has to supply the password and iteration count itself, as the audit test does.
CliVault::CliVault(const nlohmann::json& description) : m_vault(description) {}

} // namespace clitest
