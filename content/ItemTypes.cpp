/*
 * Answers questions about item types from one constant table, scanned linearly by exact
 * identifier. findItemType is the lookup that the pane and category queries build on, and each of
 * them adds its own fallback for an identifier without a row. The folder test goes by the
 * identifier's prefix and the secret test by a member's name, so both also work for types the
 * table lacks. Nothing here changes after compile time, so the functions may be called in any
 * order and from any thread.
 */
#include "content/ItemTypes.h"

#include <array>

namespace {

using Category = ItemType::Category;

// The table's spans only point at this array and own nothing, so it has to keep static storage and
// stand before the table. A further secret member of cards goes here, with the array's size raised
// to match.
constexpr std::array<std::string_view, 1> cardSecrets{"cvv"};
// An empty span: the inner loop of isSecretMember runs zero times for a type that uses it.
constexpr std::span<const std::string_view> none;

// The types this viewer's users meet, with the names the password manager's own lists use.
constexpr std::array knownTypes{
    ItemType{"webforms.WebForm", VORREL_TRANSLATE_NOOP("ItemType", "Logins"),
             VORREL_TRANSLATE_NOOP("ItemType", "Login"), "login", loginPaneKey, Category::Login,
             none},
    ItemType{"securenotes.SecureNote", VORREL_TRANSLATE_NOOP("ItemType", "Secure Notes"),
             VORREL_TRANSLATE_NOOP("ItemType", "Secure Note"), "note", fieldsPaneKey,
             Category::SecureNote, none},
    ItemType{"wallet.financial.CreditCard", VORREL_TRANSLATE_NOOP("ItemType", "Credit Cards"),
             VORREL_TRANSLATE_NOOP("ItemType", "Credit Card"), "credit-card", fieldsPaneKey,
             Category::Card, cardSecrets},
    ItemType{"identities.Identity", VORREL_TRANSLATE_NOOP("ItemType", "Identities"),
             VORREL_TRANSLATE_NOOP("ItemType", "Identity"), "identity", fieldsPaneKey,
             Category::Identity, none},
    ItemType{"passwords.Password", VORREL_TRANSLATE_NOOP("ItemType", "Passwords"),
             VORREL_TRANSLATE_NOOP("ItemType", "Password"), "password", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.computer.License", VORREL_TRANSLATE_NOOP("ItemType", "Software Licenses"),
             VORREL_TRANSLATE_NOOP("ItemType", "Software License"), "license", fieldsPaneKey,
             Category::Other, none},
    ItemType{"system.folder.Regular", VORREL_TRANSLATE_NOOP("ItemType", "Folders"),
             VORREL_TRANSLATE_NOOP("ItemType", "Folder"), "folder", fieldsPaneKey, Category::Folder,
             none},
    ItemType{"system.folder.SavedSearch", VORREL_TRANSLATE_NOOP("ItemType", "Smart Folders"),
             VORREL_TRANSLATE_NOOP("ItemType", "Smart Folder"), "folder", fieldsPaneKey,
             Category::Folder, none},
    ItemType{"wallet.financial.BankAccountUS", VORREL_TRANSLATE_NOOP("ItemType", "Bank Accounts"),
             VORREL_TRANSLATE_NOOP("ItemType", "Bank Account"), "bank-account", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.government.DriversLicense",
             VORREL_TRANSLATE_NOOP("ItemType", "Driver's Licenses"),
             VORREL_TRANSLATE_NOOP("ItemType", "Driver's License"), "identity-card", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.government.Passport", VORREL_TRANSLATE_NOOP("ItemType", "Passports"),
             VORREL_TRANSLATE_NOOP("ItemType", "Passport"), "identity-card", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.government.SsnUS",
             VORREL_TRANSLATE_NOOP("ItemType", "Social Security Numbers"),
             VORREL_TRANSLATE_NOOP("ItemType", "Social Security Number"), "identity-card",
             fieldsPaneKey, Category::Other, none},
    ItemType{"wallet.government.HuntingLicense",
             VORREL_TRANSLATE_NOOP("ItemType", "Hunting Licenses"),
             VORREL_TRANSLATE_NOOP("ItemType", "Hunting License"), "identity-card", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.membership.RewardProgram",
             VORREL_TRANSLATE_NOOP("ItemType", "Reward Programs"),
             VORREL_TRANSLATE_NOOP("ItemType", "Reward Program"), "membership", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.membership.Membership", VORREL_TRANSLATE_NOOP("ItemType", "Memberships"),
             VORREL_TRANSLATE_NOOP("ItemType", "Membership"), "membership", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.computer.Router", VORREL_TRANSLATE_NOOP("ItemType", "Wireless Routers"),
             VORREL_TRANSLATE_NOOP("ItemType", "Wireless Router"), "network", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.computer.UnixServer", VORREL_TRANSLATE_NOOP("ItemType", "Servers"),
             VORREL_TRANSLATE_NOOP("ItemType", "Server"), "network", fieldsPaneKey, Category::Other,
             none},
    ItemType{"wallet.computer.Database", VORREL_TRANSLATE_NOOP("ItemType", "Databases"),
             VORREL_TRANSLATE_NOOP("ItemType", "Database"), "network", fieldsPaneKey,
             Category::Other, none},
    ItemType{"wallet.onlineservices.Email.v2", VORREL_TRANSLATE_NOOP("ItemType", "Email Accounts"),
             VORREL_TRANSLATE_NOOP("ItemType", "Email Account"), "email", fieldsPaneKey,
             Category::Other, none},
    // OPVault's category 006: a file kept as an item (its attachment), with notes.
    ItemType{"documents.Document", VORREL_TRANSLATE_NOOP("ItemType", "Documents"),
             VORREL_TRANSLATE_NOOP("ItemType", "Document"), "note", fieldsPaneKey, Category::Other,
             none},
    ItemType{"wallet.onlineservices.GenericAccount", VORREL_TRANSLATE_NOOP("ItemType", "Accounts"),
             VORREL_TRANSLATE_NOOP("ItemType", "Account"), "other", fieldsPaneKey, Category::Other,
             none},
};

// Only `text` is folded, so `ending` must be given in lower case or its capitals never match. For
// "telephonePin" and "pin" the comparison starts at index 12 - 3 = 9, where 'P' becomes 'p'. A
// text equal to the ending counts as well.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    for (std::size_t index = 0; index < ending.size(); ++index) {
        const char letter = text[text.size() - ending.size() + index];
        // Adding 32 turns an ASCII capital into its small letter; other bytes, UTF-8 sequences
        // among them, are compared as they are.
        const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter + 32) : letter;
        if (lower != ending[index]) {
            return false;
        }
    }
    return true;
}

} // namespace

// The span views the static table, so it stays valid for the whole run. Reordering the rows
// reorders what callers list.
std::span<const ItemType> itemTypes() {
    return knownTypes;
}

// The pointer leads into the static table: it never dangles and must not be freed. If two rows
// shared an identifier, the first would win.
const ItemType* findItemType(std::string_view identifier) {
    for (const ItemType& known : knownTypes) {
        if (known.identifier == identifier) {
            return &known;
        }
    }
    return nullptr;
}

// Only the "webforms.WebForm" row carries loginPaneKey. An unknown type gets the generic fields
// pane, not unsupportedPaneKey.
std::string_view paneKeyOf(std::string_view identifier) {
    const ItemType* known = findItemType(identifier);
    return known != nullptr ? known->paneKey : fieldsPaneKey;
}

// Other is also the category of many known rows, such as passports, so it does not tell a known
// type from an unknown one; findItemType does.
ItemType::Category categoryOf(std::string_view identifier) {
    const ItemType* known = findItemType(identifier);
    return known != nullptr ? known->category : Category::Other;
}

// Deliberately independent of the table: "system.folder.X" is a folder here although categoryOf,
// finding no row, calls it Other. The final dot is part of the test, so "system.folder" alone is
// not a folder.
bool isFolderType(std::string_view identifier) {
    return identifier.starts_with("system.folder.");
}

bool isSecretMember(std::string_view name) {
    // Older items keep their secrets in plain members; only "password" is marked as such, but a
    // router's "wireless_password" or an account's "telephonePin" is no less secret.
    if (endsWithIgnoringCase(name, "password") || endsWithIgnoringCase(name, "pin")) {
        return true;
    }
    // The item's type is not asked for, so the lists of all rows apply to every item. Unlike the
    // endings above, these names are compared exactly: "cvv" matches, "CVV" does not.
    for (const ItemType& type : knownTypes) {
        for (std::string_view secret : type.secretMembers) {
            if (secret == name) {
                return true;
            }
        }
    }
    return false;
}
