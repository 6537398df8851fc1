/*
 * Maps category codes to type identifiers through a fixed table, and separately tests whether a
 * code has the right shape.
 */
#include "opvault/Category.h"

#include <array>
#include <utility>

namespace opvault {
namespace {

// Documents (006) have no agile-keychain type: they get a type of their own, which the panes
// treat as unknown.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes{{
    {"001", "webforms.WebForm"},
    {"002", "wallet.financial.CreditCard"},
    {"003", "securenotes.SecureNote"},
    {"004", "identities.Identity"},
    {"005", "passwords.Password"},
    {"006", "documents.Document"},
    {"100", "wallet.computer.License"},
    {"101", "wallet.financial.BankAccountUS"},
    {"102", "wallet.computer.Database"},
    {"103", "wallet.government.DriversLicense"},
    {"104", "wallet.government.HuntingLicense"},
    {"105", "wallet.membership.Membership"},
    {"106", "wallet.government.Passport"},
    {"107", "wallet.membership.RewardProgram"},
    {"108", "wallet.government.SsnUS"},
    {"109", "wallet.computer.Router"},
    {"110", "wallet.computer.UnixServer"},
    {"111", "wallet.onlineservices.Email.v2"},
}};

} // namespace

// The returned view points at a string literal, so it stays valid for the whole run. "099" is not
// in the table and gives the same empty view as an unknown code, so callers must compare with
// kTombstone to tell them apart.
std::string_view Category::typeIdentifier(std::string_view category) {
    for (const auto& [code, type] : kTypes) {
        if (code == category) {
            return type;
        }
    }
    return {};
}

// Tests shape only: "999" passes though it has no type, while "06" fails on length and "0a1" on
// its letter.
bool Category::wellFormed(std::string_view category) {
    return category.size() == 3 &&
           category.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace opvault
