/*
 * Feeds small key-file dictionaries to EncryptionKeys::initWithDictionary and checks which error
 * comes back, or what the parsed object holds. The helpers build a well-formed entry and file, and
 * each test then spoils or replaces one part, so a failure points at that part. The later tests go
 * on from parsing to SL5EncryptionKey, which picks one entry of the list. A last test swaps the
 * list through a subclass to show where that choice reads its entries.
 */
#include "agilekeychain/EncryptionKeys.h"

#include "tests/vault/TestBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace {

using vaulttest::base64Encode;
using vaulttest::patternBytes;
using json = nlohmann::json;

// The two blobs get different second arguments, so they are not built from the same input. Tests
// copy this valid entry and damage one member.
json entry(const std::string& level, const std::string& identifier) {
    return {
        {"data", base64Encode(patternBytes(EncryptionKey::kDataLength, 31))},
        {"validation", base64Encode(patternBytes(EncryptionKey::kDataLength, 32))},
        {"level", level},
        {"identifier", identifier},
        {"iterations", 10},
    };
}

json keyFile(json list) {
    return {{"SL5", "ID-SL5"}, {"SL3", "ID-SL3"}, {"list", std::move(list)}};
}

// The error is a variant, so the alternative is asserted before std::get, which would throw on a
// mismatch. A failed ASSERT leaves only this helper; the calling test goes on with its next case.
template <typename Error> void expectFailure(const json& dictionary, Error error) {
    const auto parsed = EncryptionKeys::initWithDictionary(dictionary);
    ASSERT_FALSE(parsed) << dictionary.dump();
    ASSERT_TRUE(std::holds_alternative<Error>(parsed.error())) << dictionary.dump();
    EXPECT_EQ(std::get<Error>(parsed.error()), error) << dictionary.dump();
}

TEST(EncryptionKeys, ParsingFailsInOrderSl5ListEntries) {
    using KeysError = EncryptionKeysParsingError;
    // Both members are absent here, yet the error is MissingSL5: "SL5" is checked before "list".
    expectFailure(json::object(), KeysError::MissingSL5);
    expectFailure(json{{"SL3", "x"}}, KeysError::MissingSL5);
    expectFailure(json{{"list", json::array()}}, KeysError::MissingSL5);
    // A top-level value that is not an object has no "SL5".
    expectFailure(json::array({keyFile(json::array())}), KeysError::MissingSL5);
    // A string whose text happens to be the member's name is still not an object with that member.
    expectFailure(json("SL5"), KeysError::MissingSL5);
    // Present but not text.
    expectFailure(json{{"SL5", 5}, {"list", json::array()}}, KeysError::MissingSL5);
    expectFailure(json{{"SL5", nullptr}, {"list", json::array()}}, KeysError::MissingSL5);

    expectFailure(json{{"SL5", "ID"}}, KeysError::MissingList);
    // A lone entry that is not wrapped in an array does not count as a list of one.
    expectFailure(json{{"SL5", "ID"}, {"list", entry("SL5", "A")}}, KeysError::MissingList);
    expectFailure(json{{"SL5", "ID"}, {"list", nullptr}}, KeysError::MissingList);
    // An element that is not an object is the list's fault, even after a good entry; no entry
    // error is reported.
    expectFailure(keyFile(json::array({entry("SL5", "A"), 7})), KeysError::MissingList);
    expectFailure(keyFile(json::array({json::array()})), KeysError::MissingList);
}

TEST(EncryptionKeys, AnyFailingEntryFailsTheWholeFileWithItsOwnError) {
    json second = entry("SL3", "B");
    second.erase("iterations");
    // The bad entry comes second here and first in the case below, so neither position hides the
    // failure.
    expectFailure(keyFile(json::array({entry("SL5", "A"), second})),
                  EncryptionKeyParsingError::MissingIterations);

    json shortData = entry("SL3", "B");
    // Valid base64 of 100 bytes: decoding works and only the length is wrong.
    shortData["data"] = base64Encode(patternBytes(100));
    expectFailure(keyFile(json::array({shortData, entry("SL5", "A")})),
                  EncryptionKeyParsingError::DataLengthNotMatch);
}

TEST(EncryptionKeys, KeepsSl3OnlyWhenItIsText) {
    const std::pair<json, std::optional<std::string>> cases[] = {
        {"ID-SL3", "ID-SL3"},
        {42, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        json file = keyFile(json::array({entry("SL5", "A")}));
        file["SL3"] = value;
        const auto parsed = EncryptionKeys::initWithDictionary(file);
        ASSERT_TRUE(parsed) << value;
        EXPECT_EQ((*parsed)->SL3(), expected) << value;
        EXPECT_EQ((*parsed)->SL5(), "ID-SL5");
    }
    // Here the member is absent, not null as in the table above; both leave SL3 empty and the
    // parse succeeds.
    json noSl3 = keyFile(json::array());
    noSl3.erase("SL3");
    const auto parsed = EncryptionKeys::initWithDictionary(noSl3);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE((*parsed)->SL3());
    EXPECT_TRUE((*parsed)->list().empty());
}

struct SelectionCase {
    std::vector<std::string> levels;
    std::size_t selected;
};

// The rows follow one rule: a first entry whose level is exactly "SL5" is chosen, otherwise the
// last entry is. So SL3, SL5, SL3 gives index 2, though an SL5 entry sits in the middle, and "sl5"
// or "SL5 " in front does not match.
TEST(EncryptionKeys, SelectsTheUnlockKeyByPositionAndTheFirstLevel) {
    const SelectionCase cases[] = {
        {{"SL3"}, 0},        {{"SL5"}, 0},         {{"anything"}, 0},
        {{"SL3", "SL5"}, 1}, {{"SL5", "SL3"}, 0},  {{"SL3", "SL5", "SL3"}, 2},
        {{"sl5", "SL3"}, 1}, {{"SL5 ", "SL5"}, 1}, {{"SL5", "SL5", "SL3"}, 0},
    };
    for (const SelectionCase& c : cases) {
        json list = json::array();
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            list.push_back(entry(c.levels[i], "ID" + std::to_string(i)));
        }
        // "SL5" names the entry the rule does not pick (or none): it plays no part.
        for (const std::string& sl5 :
             {std::string("ID0"), std::string("ID1"), std::string("none")}) {
            json file = keyFile(list);
            file["SL5"] = sl5;
            const auto parsed = EncryptionKeys::initWithDictionary(file);
            ASSERT_TRUE(parsed);
            // The size is asserted first because the expected index is used on this list below.
            ASSERT_EQ((*parsed)->list().size(), c.levels.size());
            const auto selected = (*parsed)->SL5EncryptionKey();
            ASSERT_TRUE(selected);
            // Shared pointers compare by address, so this demands the very entry held in the list,
            // not one with equal contents.
            EXPECT_EQ(selected, (*parsed)->list()[c.selected])
                << testing::PrintToString(c.levels) << " with SL5 " << sl5;
        }
    }
}

TEST(EncryptionKeys, AnEmptyListParsesButOffersNoUnlockKey) {
    const auto parsed = EncryptionKeys::initWithDictionary(keyFile(json::array()));
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)->SL5EncryptionKey(), nullptr);
}

// The selection reads the list through the overridable getter.
class FixedListKeys : public EncryptionKeys {
public:
    // The base gets only its token and no dictionary, so the entries come from m_fixed alone.
    explicit FixedListKeys(std::vector<std::shared_ptr<EncryptionKey>> fixed)
        : EncryptionKeys(Token{}), m_fixed(std::move(fixed)) {}
    const std::vector<std::shared_ptr<EncryptionKey>>& list() const override { return m_fixed; }

private:
    std::vector<std::shared_ptr<EncryptionKey>> m_fixed;
};

TEST(EncryptionKeys, SelectionGoesThroughTheListGetter) {
    const auto first = EncryptionKey::initWithDictionary(entry("SL3", "A"));
    const auto last = EncryptionKey::initWithDictionary(entry("SL3", "B"));
    ASSERT_TRUE(first && last);
    // The first level is not "SL5", so the rule takes the last of the fixed entries.
    const FixedListKeys keys({*first, *last});
    EXPECT_EQ(keys.SL5EncryptionKey(), *last);
}

} // namespace
