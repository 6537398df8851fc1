// readItemContent over a listed item: the rules every reader of a login shares.
#include "content/ItemContent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace nlohmann::literals;
using Role = ItemField::Role;

// The third value is the website the listing names; it stands in when the payload gives the login
// none of its own.
ItemListing login() {
    return {"webforms.WebForm", "Mail", "https://listed.example", "", false};
}

ItemListing unlistedLogin() {
    return {"webforms.WebForm", "Mail", "", "", false};
}

// Every field as "role:label=value", one section after another, sections apart by "|".
std::string rowsOf(const ItemContent& content) {
    std::string rows;
    for (const ItemSection& section : content.sections) {
        // The bar is written only after something else, so a first section without a title starts
        // with the space before its first field.
        rows += rows.empty() ? "" : "|";
        rows += section.title;
        for (const ItemField& field : section.fields) {
            // Appended piece by piece: g++ 12 warns wrongly of a literal plus a temporary at -O3.
            rows += ' ';
            // Roles are printed as their numbers: 1 is the user name, 2 the password, 3 the
            // login's own website, 4 a further website and 0 a field with none of these parts.
            // Changing the order of Role would break the expected rows.
            rows += std::to_string(static_cast<int>(field.role));
            rows += ':';
            rows += field.label;
            rows += '=';
            rows += field.value;
        }
    }
    return rows;
}

TEST(ItemShown, ALoginsOwnFieldsComeFirstThenItsFurtherWebsitesThenItsSections) {
    struct Case {
        const char* payload;
        const char* rows;
        bool hasWebsites;
        bool listed = false;
    };
    // The login's own fields share an untitled first section, and further websites get a section
    // after it. In the second case nothing belongs in that first section, so it is left out and
    // the row has no bar. Only the first element of URLs can be the own website: when its url is
    // empty or no string, the next one keeps role 4 instead of moving up. The listing's website
    // fills that gap, but own.example in the last case wins over it.
    const Case cases[] = {
        {R"({"fields": [{"name": "username", "value": "ann"},
                        {"name": "password", "value": "pw"}],
             "URLs": [{"url": "https://a.example"}, {"url": "https://b.example", "label": "b"}]})",
         " 1:username=ann 2:password=pw 3:=https://a.example| 4:b=https://b.example", true},
        // An empty website is none: the first and the further ones alike.
        {R"({"URLs": [{"url": ""}, {"url": ""}, {"url": "https://c.example"}]})",
         " 4:=https://c.example", true},
        // A first element without a string url leaves the login without its own website.
        {R"({"URLs": [{"url": 5}, {"url": "https://second.example"}]})",
         " 4:=https://second.example", true},
        {R"({"URLs": {"url": "https://x.example"}})", "", false},
        // Designated fields stand in for the named ones; flat members are the form's workings.
        {R"({"fields": [{"name": "Email", "value": "e", "designation": "username"}],
             "password": "flat"})",
         " 1:username=e", false},
        {R"({"sections": [{"title": "More", "fields": [{"n": "pin", "t": "PIN", "v": "12",
             "k": "concealed"}]}]})",
         "More 0:PIN=12", false},
        // Without a website of its own the login's is the one its listing names.
        {R"({"URLs": [{"url": ""}, {"url": "https://c.example"}]})",
         " 3:=https://listed.example| 4:=https://c.example", true, true},
        {R"({"fields": [{"name": "username", "value": "ann"}]})",
         " 1:username=ann 3:=https://listed.example", true, true},
        {R"({"URLs": [{"url": "https://own.example"}]})", " 3:=https://own.example", true, true},
    };
    for (const Case& tested : cases) {
        const ItemContent content = readItemContent(tested.listed ? login() : unlistedLogin(),
                                                    nlohmann::json::parse(tested.payload));
        EXPECT_TRUE(content.isLogin);
        EXPECT_EQ(rowsOf(content), tested.rows) << tested.payload;
        EXPECT_EQ(content.hasWebsites, tested.hasWebsites) << tested.payload;
        EXPECT_FALSE(content.text) << "a login is never shown as its text";
    }
}

TEST(ItemShown, ALoginsOtherFormFieldsAreItsOwnLabelledByNameOrKind) {
    const auto payload = R"({"fields": [
        {"name": "email", "value": "sam", "designation": "username"},
        {"name": "pass", "value": "pw", "type": "P", "designation": "password"},
        {"name": "pin", "value": "4242", "type": "P"},
        {"name": "remember", "value": "1", "type": "C"},
        {"name": "go", "value": "Sign in", "type": "I"},
        {"name": "", "value": "Other", "type": "B"},
        {"name": "note", "value": "", "type": "T"},
        {"name": "0.16.9.5.1", "value": "x2", "type": "P"},
        {"name": "", "value": "Wendy", "type": "T"},
        {"name": "0.16.9.7", "value": "Appleseed", "type": "T"},
        {"name": "confirmPassword", "value": "again", "type": "T"},
        {"name": "Secret Word", "value": "word"},
        {"value": "untyped"}]})"_json;
    const ItemContent content = readItemContent(unlistedLogin(), payload);
    std::string rows;
    for (const ItemField& field : content.formFields) {
        // A star marks a concealed field, and the brackets hold kindLabel and kindNumber. The
        // login's own password counts as the first, and pin is not counted because it has a usable
        // name, so 0.16.9.5.1 becomes Password 2. The first text field without a usable name has
        // number 0 and shows none; the second becomes Text field 2.
        rows += field.label + (field.kind == ItemField::Kind::Concealed ? "*" : "") + "=" +
                field.value + "[" + field.kindLabel + std::to_string(field.kindNumber) + "] ";
    }
    // Buttons and empty fields are left out; a name that is the page's machinery is replaced by
    // the field's kind, counted after the login's own password; a name saying password conceals.
    EXPECT_EQ(rows, "pin*=4242[0] remember=1[0] Password 2*=x2[Password2] "
                    "Text field=Wendy[Text field0] Text field 2=Appleseed[Text field2] "
                    "confirmPassword*=again[0] Secret Word=word[0] Field=untyped[Field0] ");
    // The two designated fields go into the sections and are not repeated in formFields.
    EXPECT_EQ(rowsOf(content), " 1:username=sam 2:password=pw");
}

TEST(ItemShown, PasswordHistoryRowsAreNewestFirstLabelledByTheirLocalTime) {
    const auto payload = R"({"passwordHistory": [{"value": "older", "time": 1344896187},
        {"value": "undated"}, {"value": "newer", "time": 1347896116}]})"_json;
    const ItemContent content = readItemContent(unlistedLogin(), payload);
    // The payload lists older, undated, newer. The rows have to be sorted by time, and one without
    // a time goes last with an empty label.
    const std::vector<ItemField> rows = passwordHistoryFields(content);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].value, "newer");
    // The expected label comes from localDateTime too, so the check holds in whatever zone the
    // process runs.
    EXPECT_EQ(rows[0].label, localDateTime(1347896116));
    EXPECT_EQ(rows[1].value, "older");
    EXPECT_EQ(rows[2].value, "undated");
    EXPECT_EQ(rows[2].label, "");
    for (const ItemField& row : rows) {
        EXPECT_EQ(row.kind, ItemField::Kind::Concealed);
    }
}

TEST(ItemShown, OtherItemsAreTheirSectionsWithHistoryAddressAndTextBesides) {
    // Of the three history entries only the first counts: the second has an empty value and the
    // third has none.
    const auto identity = R"({"address1": "1 Main St", "city": "Springfield",
        "passwordHistory": [{"value": "old", "time": 1400000000}, {"value": ""}, {"time": 5}]})"_json;
    ItemContent content = readItemContent({"identities.Identity", "Me", "", "", false}, identity);
    EXPECT_FALSE(content.isLogin);
    ASSERT_TRUE(content.address);
    EXPECT_EQ(content.address->street, "1 Main St");
    EXPECT_EQ(content.address->city, "Springfield");
    ASSERT_EQ(content.passwordHistory.size(), 1U);
    EXPECT_EQ(content.passwordHistory[0].password, "old");
    EXPECT_EQ(content.passwordHistory[0].time, 1400000000);
    // address1 and city stay ordinary fields although they also fill address.
    EXPECT_EQ(rowsOf(content), " 0:address1=1 Main St 0:city=Springfield");

    const ItemContent plain =
        readItemContent({"passwords.Password", "P", "", "", false}, R"({"a": [1]})"_json);
    ASSERT_TRUE(plain.text);
    // The text form puts objects in braces and lists in parentheses, indents four spaces per level
    // and ends each member of an object with a semicolon.
    EXPECT_EQ(*plain.text, "{\n    a = (\n        1\n    );\n}");
    EXPECT_FALSE(plain.address);

    // Empties the content in place, so the checks of the identity have to come before it.
    content.wipe();
    EXPECT_TRUE(content.sections.empty());
    EXPECT_FALSE(content.address);
    EXPECT_TRUE(content.passwordHistory.empty());
}

TEST(ItemShown, SecretPlainMembersAreConcealedWhateverTheType) {
    const auto payload = R"({"cvv": "123", "wireless_password": "w", "name": "n"})"_json;
    const ItemContent content =
        readItemContent({"wallet.computer.Router", "R", "", "", false}, payload);
    ASSERT_EQ(content.sections.size(), 1U);
    std::vector<ItemField::Kind> kinds;
    for (const ItemField& field : content.sections[0].fields) {
        kinds.push_back(field.kind);
    }
    using Kind = ItemField::Kind;
    // The kinds follow the sorted keys, cvv, name, wireless_password, not the order in the
    // payload, where name comes last.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Concealed, Kind::Text, Kind::Concealed}));
}

} // namespace
