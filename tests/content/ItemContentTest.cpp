/*
 * Checks how readItemContent turns an item's JSON payload into titled sections of fields plus
 * optional notes, and how applyClipboardFilter reduces a value to permitted characters. Small
 * builders wrap fields into the payload's layout, and a table of payloads runs through one
 * parameterized test that compares sections and fields by position. Another test feeds in a very
 * long value and values nested too deep for recursion. Date expectations rely on the UTC
 * environment registered before the tests start.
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

// Dates are local: the tests read them in UTC.
class UtcZone : public ::testing::Environment {
public:
    // tzset makes the C library read the changed TZ; the 1 replaces a value that is already set.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};
// The initializer runs before main, which registers the environment in time for its SetUp to
// precede the first test. GoogleTest takes ownership of the object, so it must not be deleted
// here.
const auto* const utcZone = ::testing::AddGlobalTestEnvironment(new UtcZone);

// An empty filter means that the field carries no clipboard filter.
struct ExpectedField {
    std::string label;
    std::string value;
    Kind kind;
    std::string filter;
};

// No sections together with no notes describes a payload without recognizable content, for which
// isStructured() must be false.
struct ContentCase {
    std::string name;
    json payload;
    // One list of fields per section, with the section titles.
    std::vector<std::pair<std::string, std::vector<ExpectedField>>> sections;
    std::optional<std::string> notes;
};

void PrintTo(const ContentCase& tested, std::ostream* out) {
    *out << tested.name;
}

// Wraps the fields in a payload with a single section. The additional braces around the section
// make "sections" a list that holds one object.
json sectioned(json fields, std::string title = "") {
    return {{"sections",
             {{{"name", "s"}, {"title", std::move(title)}, {"fields", std::move(fields)}}}}};
}

// The name differs from the title on purpose: a label taken from "n" would read "name-e" instead
// of "e" and fail the comparison.
json field(const std::string& k, const std::string& t, json v) {
    return {{"k", k}, {"n", "name-" + t}, {"t", t}, {"v", std::move(v)}};
}

class ItemContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ItemContentTest, ReadsSectionsFieldsAndNotes) {
    const ContentCase& tested = GetParam();
    const ItemContent content = readItemContent(tested.payload);
    // Fatal, like the check of the field count below, because the loops index both lists by the
    // expected size.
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
            // The kind can differ from the one the payload names. A date of 1e300 or a month of
            // 201613, which would be month 13, cannot be converted and comes back as Text with its
            // value unchanged.
            EXPECT_EQ(section.fields[f].kind, expected[f].kind);
            EXPECT_EQ(section.fields[f].clipboardFilter, expected[f].filter);
        }
    }
    // Notes of a wrong type and empty notes both have to read as absent, not as an empty string.
    EXPECT_EQ(content.notes, tested.notes);
    EXPECT_EQ(content.isStructured(), !tested.sections.empty() || tested.notes.has_value());
}

// Flat members appear in key order under an untitled section, without empty strings, non-string
// values and the icon, and with the notes kept apart. Once "sections" yields a section, the flat
// members are hidden; an empty list leaves them visible. Dates are seconds since 1970: 574300800
// is 6647 whole days, which gives 1988-03-14. Months are year * 100 + month, so 201608 reads
// "08/2016". An address joins its non-empty parts line by line from street to country, so the
// empty state leaves no blank line.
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
       {{"number", "4111 1111", Kind::Text, "0123456789"},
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
        {"c", "visa", Kind::Menu, ""},
        {"g", "female", Kind::Menu, ""},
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
      {"flat", "not shown"}},
     {{"", {{"f", "v", Kind::Text, ""}}}},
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

INSTANTIATE_TEST_SUITE_P(Payloads, ItemContentTest, ::testing::ValuesIn(contentCases),
                         [](const auto& tested) { return tested.param.name; });

// Nested 100,000 levels deep; built and moved without copies, which would recurse.
json deepValue() {
    // Grows from the inside out: each turn moves the value so far into a new array, so the string
    // ends up inside 100,000 arrays.
    json deep = "leaf";
    for (int level = 0; level < 100'000; ++level) {
        json wrapper = json::array();
        wrapper.push_back(std::move(deep));
        deep = std::move(wrapper);
    }
    return deep;
}

// Uses `k` as both kind and title. Members are set one by one so that the value is moved into
// place, which matters for the deep ones.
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
    // This reference reaches into the payload, so the fields pushed below join the section that is
    // read.
    json& fields = payload["sections"][0]["fields"];
    fields.push_back(fieldHolding("string", deepValue()));
    // An address whose only part is an array has no text to show, so it must vanish like the plain
    // field with a deep value.
    json street = json::object();
    street["street"] = deepValue();
    fields.push_back(fieldHolding("address", std::move(street)));
    // A flat member beside the sections, which must neither show up nor disturb the reading.
    payload["deep"] = deepValue();
    const ItemContent content = readItemContent(payload);
    ASSERT_EQ(content.sections.size(), 1U);
    // Of the three fields only the long one has a usable value; the two deep ones leave no empty
    // entries behind.
    ASSERT_EQ(content.sections[0].fields.size(), 1U);
    EXPECT_EQ(content.sections[0].fields[0].value.size(), huge.size());
    EXPECT_EQ(content.sections[0].fields[0].kind, Kind::Concealed);
}

// An empty filter lets the whole value through; it does not remove everything.
struct FilterCase {
    std::string value;
    std::string filter;
    std::string expected;
};

TEST(ItemContent, TheClipboardFilterKeepsOnlyItsCharacters) {
    // The result keeps the order of the value, not that of the filter: "—ac" leaves "a—c". In
    // "né\xC3" the é also starts with the byte C3 but is a complete character, so only the final
    // lone byte matches. In "\x80x\x80" the first byte has no character before it and stands
    // alone, while the last one belongs to the x and is dropped with it.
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
