/*
 * Checks the table behind itemTypes() and the lookups around it. The first test walks the table
 * and holds its entries to the rules for a listed type. The second goes the other way, from a
 * type's text to its entry, pane and category, including texts that have no entry. The last one
 * sorts member names into secret and not secret. The tests share no state, so their order does not
 * matter.
 */
#include "content/ItemTypes.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(ItemTypes, EachTypeIsListedOnceWithItsNamesIconAndPane) {
    std::set<std::string_view> identifiers;
    std::set<std::string> plurals;
    for (const ItemType& type : itemTypes()) {
        // insert().second is false for a text already in the set, so a repeated identifier fails
        // at its second entry.
        EXPECT_TRUE(identifiers.insert(type.identifier).second) << type.identifier;
        EXPECT_TRUE(plurals.insert(type.pluralName).second) << type.pluralName;
        EXPECT_NE(std::string(type.singularName), "") << type.identifier;
        EXPECT_FALSE(type.iconName.empty()) << type.identifier;
        EXPECT_TRUE(type.paneKey == loginPaneKey || type.paneKey == fieldsPaneKey)
            << type.identifier;
        // Compares addresses: the lookup must hand out the table's own entry, not a copy of it.
        EXPECT_EQ(findItemType(type.identifier), &type);
    }
}

TEST(ItemTypes, LookupsAreExactAndUnknownTypesGoToTheFieldsPane) {
    struct Case {
        std::string_view type;
        const char* plural; // nullptr: unknown
        std::string_view pane;
        ItemType::Category category;
    };
    const Case cases[] = {
        {"webforms.WebForm", "Logins", loginPaneKey, ItemType::Category::Login},
        {"wallet.government.DriversLicense", "Driver's Licenses", fieldsPaneKey,
         ItemType::Category::Other},
        {"wallet.onlineservices.GenericAccount", "Accounts", fieldsPaneKey,
         ItemType::Category::Other},
        {"system.folder.SavedSearch", "Smart Folders", fieldsPaneKey, ItemType::Category::Folder},
        {"webforms.webform", nullptr, fieldsPaneKey, ItemType::Category::Other},
        {"webforms.WebForm ", nullptr, fieldsPaneKey, ItemType::Category::Other},
        {"", nullptr, fieldsPaneKey, ItemType::Category::Other},
    };
    for (const Case& tested : cases) {
        const ItemType* found = findItemType(tested.type);
        if (tested.plural == nullptr) {
            EXPECT_EQ(found, nullptr) << tested.type;
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the pointer.
            ASSERT_NE(found, nullptr) << tested.type;
            EXPECT_STREQ(found->pluralName, tested.plural);
        }
        EXPECT_EQ(paneKeyOf(tested.type), tested.pane) << tested.type;
        EXPECT_EQ(categoryOf(tested.type), tested.category) << tested.type;
    }
    EXPECT_TRUE(isFolderType("system.folder.Whatever"));
    EXPECT_FALSE(isFolderType("system.Tombstone"));
}

TEST(ItemTypes, SecretMembersByTheirNamesAndTheTypesLists) {
    struct Case {
        std::string_view name;
        bool secret;
    };
    // "password" and "pin" count at the end of a name, in capitals or not, so "pinned" and
    // "passwords_hint" are not secret, while "cvv" must match as written.
    const Case cases[] = {
        {"wireless_password", true},
        {"telephonePin", true},
        {"PASSWORD", true},
        // A card's code, in an item of any type.
        {"cvv", true},
        {"CVV", false},
        {"network_name", false},
        {"passwords_hint", false},
        {"pinned", false},
    };
    for (const Case& tested : cases) {
        EXPECT_EQ(isSecretMember(tested.name), tested.secret) << tested.name;
    }
}

} // namespace
