// readItemContent over a listed item: the rules every reader of a login shares.
#include "content/ItemContent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace nlohmann::literals;
using Role = ItemField::Role;

ItemListing login() {
    return {"webforms.WebForm", "Mail", "https://listed.example", "", false};
}

// Every field as "role:label=value", one section after another, sections apart by "|".
std::string rowsOf(const ItemContent& content) {
    std::string rows;
    for (const ItemSection& section : content.sections) {
        rows += rows.empty() ? "" : "|";
        rows += section.title;
        for (const ItemField& field : section.fields) {
            rows += " " + std::to_string(static_cast<int>(field.role)) + ":" + field.label + "=" +
                    field.value;
        }
    }
    return rows;
}

TEST(ItemShown, ALoginsOwnFieldsComeFirstThenItsFurtherWebsitesThenItsSections) {
    struct Case {
        const char* payload;
        const char* rows;
        bool hasWebsites;
    };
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
    };
    for (const Case& tested : cases) {
        const ItemContent content = readItemContent(login(), nlohmann::json::parse(tested.payload));
        EXPECT_TRUE(content.isLogin);
        EXPECT_EQ(rowsOf(content), tested.rows) << tested.payload;
        EXPECT_EQ(content.hasWebsites, tested.hasWebsites) << tested.payload;
        EXPECT_FALSE(content.text) << "a login is never shown as its text";
    }
}

TEST(ItemShown, ALoginsOtherFormFieldsAreKeptApartWithoutButtonsAndCheckBoxes) {
    const auto payload = R"({"fields": [
        {"name": "email", "value": "sam", "designation": "username"},
        {"name": "pass", "value": "pw", "type": "P", "designation": "password"},
        {"name": "pin", "value": "4242", "type": "P"},
        {"name": "remember", "value": "1", "type": "C"},
        {"name": "go", "value": "Sign in", "type": "I"},
        {"name": "note", "value": "", "type": "T"}]})"_json;
    const ItemContent content = readItemContent(login(), payload);
    ASSERT_EQ(content.formFields.size(), 1U);
    EXPECT_EQ(content.formFields[0].label, "pin");
    EXPECT_EQ(content.formFields[0].value, "4242");
    EXPECT_EQ(content.formFields[0].kind, ItemField::Kind::Concealed);
    EXPECT_EQ(rowsOf(content), " 1:username=sam 2:password=pw");
}

TEST(ItemShown, OtherItemsAreTheirSectionsWithHistoryAddressAndTextBesides) {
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
    EXPECT_EQ(rowsOf(content), " 0:address1=1 Main St 0:city=Springfield");

    const ItemContent plain =
        readItemContent({"passwords.Password", "P", "", "", false}, R"({"a": [1]})"_json);
    ASSERT_TRUE(plain.text);
    EXPECT_EQ(*plain.text, "{\n    a = (\n        1\n    );\n}");
    EXPECT_FALSE(plain.address);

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
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Concealed, Kind::Text, Kind::Concealed}));
}

} // namespace
