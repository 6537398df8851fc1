/*
 * Feeds JSON payloads to readItemContent and checks the sections, fields and notes that come out.
 * A table of payloads runs through one parameterised test; separate tests cover dates across time
 * zones, stored codes against shown words, huge or deeply nested values, and the clipboard filter.
 * Small builder functions make the payloads. The tests share the process's TZ setting, which
 * starts as UTC and must be UTC again when a test ends, so that none sees a zone another one
 * chose.
 */
#include "content/ItemContent.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Kind = ItemField::Kind;

// Times are local: the tests read them in UTC unless they set a zone of their own.
class UtcZone : public ::testing::Environment {
public:
    // Runs once, before the first test. The 1 replaces a TZ inherited from the shell, and tzset
    // makes the C library take up the new value.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};
// The variable exists so that its initialiser registers the environment before the tests run.
// googletest takes ownership of the object, so nothing here may delete it.
const auto* const utcZone = ::testing::AddGlobalTestEnvironment(new UtcZone);

struct ExpectedField {
    std::string label;
    std::string value;
    Kind kind;
    std::string filter;
};

struct ContentCase {
    std::string name;
    json payload;
    // One list of fields per section, with the section titles.
    std::vector<std::pair<std::string, std::vector<ExpectedField>>> sections;
    std::optional<std::string> notes;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ContentCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const ContentCase& tested, std::ostream* out) {
    *out << tested.name;
}

// Puts the fields into a payload with one section. The depth of the braces matters: a list of
// pairs that each start with a string becomes an object, other lists become an array, and here
// "sections" has to be an array of one object.
json sectioned(json fields, std::string title = "") {
    return {{"sections",
             {{{"name", "s"}, {"title", std::move(title)}, {"fields", std::move(fields)}}}}};
}

// Gives n and t different texts, so a reader that took the label from the name would show name-e
// where the test expects e.
json field(const std::string& k, const std::string& t, json v) {
    return {{"k", k}, {"n", "name-" + t}, {"t", t}, {"v", std::move(v)}};
}

class ItemContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ItemContentTest, ReadsSectionsFieldsAndNotes) {
    const ContentCase& tested = GetParam();
    const ItemContent content = readItemContent(tested.payload);
    // Asserted, not just expected, because the loop indexes the result by the expected count: a
    // missing section has to stop the test before it is read out of range.
    ASSERT_EQ(content.sections.size(), tested.sections.size());
    for (std::size_t s = 0; s < tested.sections.size(); ++s) {
        SCOPED_TRACE("section " + std::to_string(s));
        const ItemSection& section = content.sections[s];
        EXPECT_EQ(section.title, tested.sections[s].first);
        const auto& expected = tested.sections[s].second;
        ASSERT_EQ(section.fields.size(), expected.size());
        for (std::size_t f = 0; f < expected.size(); ++f) {
            SCOPED_TRACE("field " + std::to_string(f));
            EXPECT_EQ(section.fields[f].label, expected[f].label);
            EXPECT_EQ(section.fields[f].value, expected[f].value);
            EXPECT_EQ(section.fields[f].kind, expected[f].kind);
            EXPECT_EQ(section.fields[f].clipboardFilter, expected[f].filter);
        }
    }
    EXPECT_EQ(content.notes, tested.notes);
    EXPECT_EQ(content.isStructured(), !tested.sections.empty() || tested.notes.has_value());
}

// Flat members come out sorted by key: name is expected before server although it is written after
// it. 201608 is expected as 08/2016, its last two digits being the month; 201613 would be month
// 13, so it stays text. 574300800 is 6647 whole days after 1970-01-01, which is 1988-03-14. In
// SectionsOfWrongShapesAreSkipped, f_local equals neither the name name-f nor the label f of the
// section's field and shares only its value v, yet it is left out as a repeat.
const ContentCase contentCases[] = {
    {"FlatPasswordIsConcealed",
     {{"password", "r4ck"}, {"passwordHistory", {{{"value", "old"}}}}},
     {{"", {{"password", "r4ck", Kind::Concealed, ""}}}},
     std::nullopt},
    {"FlatNoteOnly", {{"notesPlain", "line one\nline two"}}, {}, "line one\nline two"},
    {"FlatMembersInKeyOrderWithoutIconOrEmptyValues",
     {{"server", "192.168.1.1"},
      {"name", "Home"},
      {"wireless_password", "kettle"},
      {"telephonePin", "2468"},
      {"customIcon", "iVBORw0KGgo="},
      {"empty", ""},
      {"count", 3},
      {"notesPlain", "n"}},
     {{"",
       {{"name", "Home", Kind::Text, ""},
        {"server", "192.168.1.1", Kind::Text, ""},
        {"telephonePin", "2468", Kind::Concealed, ""},
        {"wireless_password", "kettle", Kind::Concealed, ""}}}},
     "n"},
    {"SectionsHideTheFlatDuplicates",
     json::object({{"ccnum", "4111 1111"},
                   {"cvv", "123"},
                   {"sections",
                    {{{"title", "Card"},
                      {"fields",
                       {{{"k", "string"},
                         {"n", "ccnum"},
                         {"t", "number"},
                         {"v", "4111 1111"},
                         {"a", {{"guarded", "yes"}, {"clipboardFilter", "0123456789"}}}},
                        {{"k", "concealed"},
                         {"n", "cvv"},
                         {"t", "verification number"},
                         {"v", "123"}}}}}}}}),
     {{"Card",
       {{"number", "4111 1111", Kind::Concealed, "0123456789"},
        {"verification number", "123", Kind::Concealed, ""}}}},
     std::nullopt},
    {"LabelFallsBackToTheName",
     sectioned({{{"k", "string"}, {"n", "reg_code"}, {"t", ""}, {"v", "X"}},
                {{"k", "string"}, {"n", "other"}, {"v", "Y"}}}),
     {{"", {{"reg_code", "X", Kind::Text, ""}, {"other", "Y", Kind::Text, ""}}}},
     std::nullopt},
    {"EveryKind",
     sectioned({field("email", "e", "a@b.example"), field("phone", "p", "+1 555"),
                field("URL", "u", "https://x.example"), field("date", "d", 574300800),
                field("monthYear", "m", 201608), field("menu", "menu", "savings"),
                field("cctype", "c", "visa"), field("gender", "g", "female"),
                field("address", "a",
                      {{"street", "42 Example Street"},
                       {"city", "Springfield"},
                       {"state", ""},
                       {"zip", "99999"},
                       {"country", "us"}}),
                field("unknownKind", "x", "text"), field("string", "n", 42)},
               "Title"),
     {{"Title",
       {{"e", "a@b.example", Kind::Email, ""},
        {"p", "+1 555", Kind::Phone, ""},
        {"u", "https://x.example", Kind::URL, ""},
        {"d", "1988-03-14", Kind::Date, ""},
        {"m", "08/2016", Kind::MonthYear, ""},
        {"menu", "savings", Kind::Menu, ""},
        {"c", "Visa", Kind::Menu, ""},
        {"g", "Female", Kind::Menu, ""},
        {"a", "42 Example Street\nSpringfield\n99999\nus", Kind::Address, ""},
        {"x", "text", Kind::Text, ""},
        {"n", "42", Kind::Text, ""}}}},
     std::nullopt},
    {"DatesAndMonthsAsDigitStrings",
     sectioned({field("date", "d", "0"), field("monthYear", "m", "202611")}),
     {{"", {{"d", "1970-01-01", Kind::Date, ""}, {"m", "11/2026", Kind::MonthYear, ""}}}},
     std::nullopt},
    {"ImpossibleDatesShowAsText",
     sectioned({field("date", "d", 1e300), field("monthYear", "m", 201613),
                field("monthYear", "m2", "soon"), field("address", "a", "one line")}),
     {{"",
       {{"d", "1e+300", Kind::Text, ""},
        {"m", "201613", Kind::Text, ""},
        {"m2", "soon", Kind::Text, ""},
        {"a", "one line", Kind::Text, ""}}}},
     std::nullopt},
    {"WrongTypesMakeNoField",
     sectioned({field("string", "null", nullptr),
                field("string", "bool", true),
                field("string", "list", {1, 2}),
                field("string", "object", {{"a", 1}}),
                field("string", "empty", ""),
                {{"k", "string"}, {"t", "no value"}},
                7,
                "text",
                {{"k", 3}, {"t", 4}, {"v", "kept"}, {"a", "not an object"}}}),
     {{"", {{"", "kept", Kind::Text, ""}}}},
     std::nullopt},
    {"SectionsOfWrongShapesAreSkipped",
     {{"sections",
       {1,
        "two",
        nullptr,
        {{"title", 5}, {"fields", "no"}},
        {{"fields", {field("string", "f", "v")}}}}},
      {"flat", "no section repeats it"},
      {"f_local", "v"}},
     // A flat member that no section repeats follows the sections; a repeated one does not.
     {{"", {{"f", "v", Kind::Text, ""}}},
      {"", {{"flat", "no section repeats it", Kind::Text, ""}}}},
     std::nullopt},
    {"EmptySectionsLeaveTheFlatMembers",
     {{"sections", json::array()}, {"reg_code", "ABC"}},
     {{"", {{"reg_code", "ABC", Kind::Text, ""}}}},
     std::nullopt},
    {"NotesOfTheWrongTypeOrEmpty", {{"notesPlain", 5}}, {}, std::nullopt},
    {"EmptyNotes", {{"notesPlain", ""}}, {}, std::nullopt},
    {"EmptyPayload", json::object(), {}, std::nullopt},
    {"NotAnObject", json::array({"password", "x"}), {}, std::nullopt},
    {"AString", "password", {}, std::nullopt},
};

// The last argument names each test after its case. googletest accepts only letters, digits and
// underscores there and no duplicates, so the names in the table must keep to that.
INSTANTIATE_TEST_SUITE_P(Payloads, ItemContentTest, ::testing::ValuesIn(contentCases),
                         [](const auto& tested) { return tested.param.name; });

// Sets the process's time zone for its lifetime, then UTC again.
class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Goes back to UTC, not to the zone set before, so two of these must not be nested: once the
    // inner one ended, the rest of the outer scope would run in UTC.
    ~ZoneForTest() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;
};

// Reads each payload in five viewers' zones and expects the same day every time. Plain local time
// would not do: 443768400 is 05:00 UTC on 24 January 1984 but still 21:00 on the 23rd in Los
// Angeles.
TEST(ItemContentDates, ADateIsTheDayItsAuthorEnteredInEveryViewersZone) {
    struct Case {
        const char* what;
        json payload;
        const char* day;
    };
    // Midnight of the day entered, where it was entered: Toronto (05:00 UTC), Honolulu (UTC-10,
    // 10:00 UTC), a zone of UTC+12 (12:00 UTC of the day before), UTC itself.
    const auto birth = [](json seconds) {
        return sectioned(
            {{{"k", "date"}, {"n", "birthdate"}, {"t", "birth date"}, {"v", std::move(seconds)}}});
    };
    json withMembers = birth(443768400);
    // These members are named after the field's n, birthdate, plus a suffix. They are strings here
    // and numbers in the next payload, and both forms have to be read.
    withMembers["birthdate_dd"] = "24";
    withMembers["birthdate_mm"] = "1";
    withMembers["birthdate_yy"] = "1984";
    json membersDisagree = birth(443768400);
    membersDisagree["birthdate_dd"] = 25;
    membersDisagree["birthdate_mm"] = 1;
    membersDisagree["birthdate_yy"] = 1984;
    // 30 February does not exist, so these members must be passed over and the timestamp used.
    json impossibleMembers = birth(443768400);
    impossibleMembers["birthdate_dd"] = "30";
    impossibleMembers["birthdate_mm"] = "2";
    impossibleMembers["birthdate_yy"] = "1984";
    // The timestamps lie on both sides of 443750400, midnight UTC on 24 January: Honolulu's is
    // 36000 seconds (10 hours) later, the UTC+12 one 43200 seconds (12 hours) earlier. Both must
    // give the 24th, so exactly noon UTC counts towards the day that follows.
    const Case cases[] = {
        {"Toronto midnight", birth(443768400), "1984-01-24"},
        {"the payload's own members", withMembers, "1984-01-24"},
        {"members win over the timestamp", membersDisagree, "1984-01-25"},
        {"members that are no date", impossibleMembers, "1984-01-24"},
        {"New York midnight, purchase", birth(1353560400), "2012-11-22"},
        {"Honolulu midnight", birth(443786400), "1984-01-24"},
        {"UTC+12 midnight", birth(443707200), "1984-01-24"},
        {"UTC midnight", birth(443750400), "1984-01-24"},
    };
    for (const char* zone :
         {"America/Los_Angeles", "Pacific/Kiritimati", "Asia/Tokyo", "UTC", "America/New_York"}) {
        const ZoneForTest viewer(zone);
        for (const Case& tested : cases) {
            const ItemContent content = readItemContent(tested.payload);
            ASSERT_EQ(content.sections.size(), 1U);
            // The _dd, _mm and _yy members must not show up as fields of their own.
            ASSERT_EQ(content.sections[0].fields.size(), 1U);
            EXPECT_EQ(content.sections[0].fields[0].value, tested.day)
                << tested.what << " viewed in " << zone;
        }
    }
}

TEST(ItemContentDates, InstantsAreTheViewersLocalTime) {
    // 2012-09-17 15:35:16 UTC.
    const std::int64_t replaced = 1347896116;
    // Unlike the dates above, an instant moves with the viewer. The seconds are cut off, so
    // 15:35:16 reads 15:35. Los Angeles is 7 hours behind because of daylight saving time, and
    // Tokyo, 9 hours ahead, is already in the next day.
    const std::pair<const char*, const char*> zones[] = {
        {"UTC", "2012-09-17 15:35"},
        {"America/Los_Angeles", "2012-09-17 08:35"},
        {"Pacific/Kiritimati", "2012-09-18 05:35"},
        {"Asia/Tokyo", "2012-09-18 00:35"},
    };
    for (const auto& [zone, shown] : zones) {
        const ZoneForTest viewer(zone);
        EXPECT_EQ(localDateTime(replaced), shown) << zone;
    }
}

TEST(ItemContentWords, CardTypesAndMenuChoicesReadAsWordsAndKeepTheirCode) {
    struct Case {
        const char* k;
        const char* stored;
        const char* shown;
        const char* code;
    };
    // The word replaces the stored text in value, and code keeps what was stored. A choice without
    // a word, such as galactic, is shown as stored and leaves code empty.
    const Case cases[] = {
        {"cctype", "amex", "American Express", "amex"},
        {"cctype", "mc", "Mastercard", "mc"},
        {"cctype", "diners", "Diners Club", "diners"},
        {"cctype", "jcb", "JCB", "jcb"},
        {"cctype", "galactic", "galactic", ""},
        {"menu", "female", "Female", "female"},
        {"gender", "male", "Male", "male"},
    };
    for (const Case& tested : cases) {
        const ItemContent content =
            readItemContent(sectioned({field(tested.k, "t", tested.stored)}));
        ASSERT_EQ(content.sections.size(), 1U);
        const ItemField& shown = content.sections[0].fields.at(0);
        EXPECT_EQ(shown.value, tested.shown);
        EXPECT_EQ(shown.code, tested.code);
    }
    // A country gets a kind of its own even though its k says string. In an address it stays the
    // stored ca on the last line of the text and is also put in the field's code.
    const ItemContent country = readItemContent(
        sectioned({{{"k", "string"}, {"n", "country"}, {"t", "country"}, {"v", "ca"}},
                   {{"k", "address"},
                    {"n", "address"},
                    {"t", "address"},
                    {"v", {{"city", "Toronto"}, {"country", "ca"}}}}}));
    ASSERT_EQ(country.sections.at(0).fields.size(), 2U);
    EXPECT_EQ(country.sections[0].fields[0].kind, Kind::Country);
    EXPECT_EQ(country.sections[0].fields[0].code, "ca");
    EXPECT_EQ(country.sections[0].fields[1].value, "Toronto\nca");
    EXPECT_EQ(country.sections[0].fields[1].code, "ca");
}

// Nested 100,000 levels deep; built and moved without copies, which would recurse.
json deepValue() {
    json deep = "leaf";
    // Each turn wraps the value so far in one more array. Both steps move it, so a turn costs the
    // same however deep the value already is.
    for (int level = 0; level < 100'000; ++level) {
        json wrapper = json::array();
        wrapper.push_back(std::move(deep));
        deep = std::move(wrapper);
    }
    return deep;
}

json fieldHolding(const std::string& k, json v) {
    json made = json::object();
    made["k"] = k;
    made["t"] = k;
    made["v"] = std::move(v);
    return made;
}

TEST(ItemContent, HugeAndDeepValuesAreReadOrLeftOut) {
    const std::string huge(10'000'000, 'x');
    json payload = sectioned({field("concealed", "huge", huge)});
    json& fields = payload["sections"][0]["fields"];
    // Deep values are tried in three places: as a field's own value, as the street of an address
    // and as a flat member. None may make a field; a flat one would add a second section, which
    // the section count below rules out.
    fields.push_back(fieldHolding("string", deepValue()));
    json street = json::object();
    street["street"] = deepValue();
    fields.push_back(fieldHolding("address", std::move(street)));
    payload["deep"] = deepValue();
    const ItemContent content = readItemContent(payload);
    ASSERT_EQ(content.sections.size(), 1U);
    ASSERT_EQ(content.sections[0].fields.size(), 1U);
    EXPECT_EQ(content.sections[0].fields[0].value.size(), huge.size());
    EXPECT_EQ(content.sections[0].fields[0].kind, Kind::Concealed);
}

struct FilterCase {
    std::string value;
    std::string filter;
    std::string expected;
};

TEST(ItemContent, TheClipboardFilterKeepsOnlyItsCharacters) {
    // An empty filter keeps the whole value. The en dash is E2 80 93 and the em dash E2 80 94, so
    // filtering byte by byte would leave a stray E2 80 behind. In the C3 case é is C3 A9, one unit
    // that is not in the filter, so only the lone C3 at the end stays. In the last case the first
    // 80 has no character before it and stands alone, while the second belongs to x and goes with
    // it.
    const FilterCase cases[] = {
        {"4111 1111 1111 1111", "0123456789", "4111111111111111"},
        {"4111-1111", "", "4111-1111"},
        {"", "0123456789", ""},
        {"abc", "xyz", ""},
        // Whole code points: the en dash shares its lead byte with the em dash.
        {"a–b—c", "—ac", "a—c"},
        // Broken UTF-8 never fails: a lone lead byte is a unit of its own, a stray continuation
        // byte belongs to the character before it.
        {"né\xC3", "\xC3", "\xC3"},
        {"\x80x\x80", "\x80", "\x80"},
    };
    for (const auto& tested : cases) {
        EXPECT_EQ(applyClipboardFilter(tested.value, tested.filter), tested.expected)
            << tested.value << " through " << tested.filter;
    }
}

} // namespace
