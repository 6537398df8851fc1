/*
 * Writes vaults from JSON descriptions and checks them by reading the files back and decrypting
 * them with OpenSslReader. The fixture gives each test its own temporary folder; write() fills a
 * vault in it and returns a WrittenVault for the checks. Whole-vault tests come first, followed by
 * two tables: one of options with a check of the resulting files, the other of descriptions that
 * must be refused. The checks lean on fixed sizes: a vault key has 1024 bytes, its encrypted blob
 * 1056 and the Base64 text of that blob 1408 characters.
 */
#include "tools/make-vault/VaultWriter.h"

#include "tests/makevault/OpenSslReader.h"
#include "tests/makevault/TempFolder.h"
#include "tests/makevault/WrittenVault.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace {

using nlohmann::json;
using Bytes = OpenSslReader::Bytes;
namespace fs = std::filesystem;

Bytes decoded(const json& text) {
    return OpenSslReader::decodeBase64(text.get<std::string>());
}

// Maps each file name to its full content, so that two vaults can be compared with a single ==,
// which covers the set of files as well as their bytes.
std::map<std::string, std::string> allFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    const WrittenVault vault(folder);
    for (const auto& entry : fs::directory_iterator(folder / "data" / "default")) {
        files[entry.path().filename().string()] = vault.text(entry.path().filename().string());
    }
    return files;
}

class VaultWriterTest : public ::testing::Test {
protected:
    // Calling this twice with the same name writes into the same folder again, which the rewriting
    // test depends on. Exceptions from writeVault pass through to the caller.
    WrittenVault write(const json& description, const std::string& name = "v") {
        const fs::path folder = temp_.path() / (name + ".agilekeychain");
        makevault::writeVault(folder, description);
        return WrittenVault(folder);
    }
    fs::path folder(const std::string& name = "v") const {
        return temp_.path() / (name + ".agilekeychain");
    }

    TempFolder temp_;
};

TEST_F(VaultWriterTest, KeyEntriesUnwrapUnderTheirPasswordsAndValidate) {
    // The first key entry takes the password and the count from the top level, while the second
    // overrides both. The non-ASCII password also shows that its UTF-8 bytes go into the
    // derivation unchanged.
    const WrittenVault vault = write(
        {{"password", "master"},
         {"iterations", 5},
         {"seed", 7},
         {"keys",
          {{{"level", "SL5"}}, {{"level", "SL3"}, {"password", "pässwörd"}, {"iterations", 3}}}}});
    const json file = vault.keyFile();
    ASSERT_EQ(file.at("list").size(), 2U);
    const json& sl5 = file["list"][0];
    const json& sl3 = file["list"][1];
    EXPECT_EQ(sl5.at("level"), "SL5");
    EXPECT_EQ(sl5.at("iterations"), 5);
    EXPECT_EQ(sl3.at("level"), "SL3");
    EXPECT_EQ(sl3.at("iterations"), 3);
    // The members named after the levels refer to the list entries by identifier.
    EXPECT_EQ(file.at("SL5"), sl5.at("identifier"));
    EXPECT_EQ(file.at("SL3"), sl3.at("identifier"));
    const std::regex identifier("[0-9A-F]{32}");
    EXPECT_TRUE(std::regex_match(sl5.at("identifier").get<std::string>(), identifier));
    EXPECT_NE(sl5.at("identifier"), sl3.at("identifier"));

    // Holds a reference into `file`, which therefore has to outlive the loop.
    struct Expectation {
        const json& entry;
        std::string password;
        int iterations;
    };
    std::vector<Bytes> keys;
    for (const Expectation& expected :
         {Expectation{sl5, "master", 5}, Expectation{sl3, "pässwörd", 3}}) {
        const Bytes data = decoded(expected.entry.at("data"));
        // 8 bytes of marker, 8 of salt and 1040 of ciphertext. The 1024-byte key is already a
        // multiple of 16, so PKCS#7 adds a whole block of padding.
        ASSERT_EQ(data.size(), 1056U);
        EXPECT_EQ(std::string(data.begin(), data.begin() + 8), "Salted__");
        const auto key = OpenSslReader::unwrapKey(data, expected.password, expected.iterations);
        ASSERT_TRUE(key.has_value());
        ASSERT_EQ(key->size(), 1024U);
        const Bytes validation = decoded(expected.entry.at("validation"));
        EXPECT_EQ(validation.size(), 1056U);
        // The validation blob is the vault key encrypted under itself, so decrypting it with the
        // right key must return that same key.
        EXPECT_EQ(OpenSslReader::decryptWithKey(validation, *key), key);
        // Wrong password or wrong count: no 1024-byte key comes out.
        const auto wrong = OpenSslReader::unwrapKey(data, "wrong", expected.iterations);
        // A wrong key can still end in valid padding, for instance when the last byte happens to
        // be 1 and 1039 bytes come out. The test therefore allows a result as long as it is not
        // the real key.
        EXPECT_TRUE(!wrong || wrong->size() != 1024U || *wrong != *key);
        const auto miscounted =
            OpenSslReader::unwrapKey(data, expected.password, expected.iterations + 1);
        EXPECT_TRUE(!miscounted || *miscounted != *key);
        keys.push_back(*key);
    }
    // Each entry has a vault key of its own; they do not share one key wrapped under two
    // passwords.
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(VaultWriterTest, DamagedValidationDecryptsToAnotherKey) {
    const WrittenVault vault =
        write({{"password", "p"}, {"iterations", 2}, {"keys", {{{"damagedValidation", true}}}}});
    const json entry = vault.keyFile()["list"][0];
    const auto key = vault.vaultKey(0, "p", 2);
    ASSERT_TRUE(key.has_value());
    ASSERT_EQ(key->size(), 1024U);
    // The damaged blob still decrypts cleanly and to the full 1024 bytes. A reader that checks
    // just the padding or the length would accept it; only comparing the content shows the
    // difference.
    const auto validated = OpenSslReader::decryptWithKey(decoded(entry.at("validation")), *key);
    ASSERT_TRUE(validated.has_value());
    EXPECT_EQ(validated->size(), 1024U);
    EXPECT_NE(*validated, *key);
}

TEST_F(VaultWriterTest, ItemsDecryptToTheirPayloadUnderTheirKey) {
    const json login = {
        {"fields", {{{"name", "username"}, {"value", "zoë/1"}, {"designation", "username"}}}},
        {"URLs", {{{"url", "https://shop.example.com/login"}}}}};
    // [SL3, SL5]: the unlock rule picks the last entry, so items default to it.
    const WrittenVault vault =
        write({{"password", "p"},
               {"iterations", 1},
               {"keys", {{{"level", "SL3"}}, {{"level", "SL5"}}}},
               {"items",
                {{{"identifier", "AAAA"},
                  {"title", "Café Müller"},
                  {"location", "https://shop.example.com"},
                  {"payload", login}},
                 {{"identifier", "BBBB"},
                  {"type", "securenotes.SecureNote"},
                  {"payloadRaw", std::string("not json\x01\n", 10)}},
                 {{"identifier", "CCCC"}, {"key", 0}, {"payload", {{"a", 1}}}},
                 {{"identifier", "DDDD"}}}}});
    // The indexes follow the order of "keys" in the description, so 0 is SL3 and 1 is SL5.
    const auto sl3 = vault.vaultKey(0, "p", 1);
    const auto sl5 = vault.vaultKey(1, "p", 1);
    ASSERT_TRUE(sl3 && sl5);

    EXPECT_EQ(json::parse(OpenSslReader::text(vault.payload("AAAA", *sl5))), login);
    // Under the other key the result is either the marker text for a failed decryption or some
    // other bytes, and both differ from the payload.
    EXPECT_NE(OpenSslReader::text(vault.payload("AAAA", *sl3)), login.dump());
    EXPECT_EQ(OpenSslReader::text(vault.payload("BBBB", *sl5)), std::string("not json\x01\n", 10));
    // "key": 0 selects the first entry explicitly, which is why this item needs the SL3 key and
    // reports that level below.
    EXPECT_EQ(json::parse(OpenSslReader::text(vault.payload("CCCC", *sl3))), json({{"a", 1}}));
    // An item without a payload encrypts an empty JSON object, not an empty string.
    EXPECT_EQ(OpenSslReader::text(vault.payload("DDDD", *sl5)), "{}");
    EXPECT_EQ(vault.item("AAAA").at("securityLevel"), "SL5");
    EXPECT_EQ(vault.item("CCCC").at("securityLevel"), "SL3");

    const json file = vault.item("AAAA");
    EXPECT_EQ(file.at("uuid"), "AAAA");
    EXPECT_EQ(file.at("title"), "Café Müller");
    EXPECT_EQ(file.at("location"), "https://shop.example.com");
    EXPECT_EQ(file.at("typeName"), "webforms.WebForm");
    EXPECT_TRUE(
        std::regex_match(file.at("contentsHash").get<std::string>(), std::regex("[0-9a-f]{8}")));
    EXPECT_LE(file.at("createdAt").get<std::int64_t>(), file.at("updatedAt").get<std::int64_t>());
    EXPECT_EQ(vault.item("BBBB").at("typeName"), "securenotes.SecureNote");

    const json rows = vault.contents();
    ASSERT_EQ(rows.size(), 4U);
    // The row repeats the identifier, type, title, location and update time in that order. The
    // empty string after them is the folder, which ItemInAFolder fills.
    EXPECT_EQ(rows[0], json({"AAAA", "webforms.WebForm", "Café Müller", "https://shop.example.com",
                             file.at("updatedAt"), "", 0, "N"}));
    EXPECT_EQ(rows[1][1], "securenotes.SecureNote");
    EXPECT_EQ(rows[3][2], "");
}

TEST_F(VaultWriterTest, DescriptionWithoutSeedDrawsFreshKeys) {
    const json description = {{"password", "p"}, {"iterations", 1}, {"items", {json::object()}}};
    // The comma operator runs the write first and then yields the folder that allFiles reads.
    const auto first = allFiles((write(description, "a"), folder("a")));
    const auto second = allFiles((write(description, "b"), folder("b")));
    EXPECT_NE(first.at("encryptionKeys.js"), second.at("encryptionKeys.js"));
    EXPECT_NE(first.at("contents.js"), second.at("contents.js"));
}

TEST_F(VaultWriterTest, SeedMakesTheOutputRepeatable) {
    json description = {
        {"password", "p"},
        {"iterations", 1},
        {"seed", 2024},
        {"keys", {{{"level", "SL5"}}, {{"level", "SL3"}}}},
        {"items", {{{"title", "one"}}, {{"title", "two"}, {"payload", {{"x", 1}}}}}}};
    write(description, "a");
    write(description, "b");
    const auto a = allFiles(folder("a"));
    // The key file, the contents file and one file for each of the two items.
    EXPECT_EQ(a.size(), 4U);
    // This compares every byte, so with a seed the generated identifiers, salts, keys and time
    // stamps all have to repeat as well.
    EXPECT_EQ(a, allFiles(folder("b")));

    description["seed"] = 2025;
    write(description, "c");
    const auto c = allFiles(folder("c"));
    EXPECT_NE(a.at("encryptionKeys.js"), c.at("encryptionKeys.js"));
    EXPECT_NE(a.at("contents.js"), c.at("contents.js"));

    // A fixture that grows by an item keeps its keys and its other items.
    description["seed"] = 2024;
    description["items"].push_back({{"title", "three"}});
    write(description, "d");
    const auto d = allFiles(folder("d"));
    EXPECT_EQ(d.size(), 5U);
    for (const auto& [name, text] : a) {
        // contents.js gains a row for the third item, so it is the one file that may differ. The
        // others are looked up by name, and at() throws if a generated identifier has changed.
        if (name != "contents.js") {
            EXPECT_EQ(d.at(name), text) << name;
        }
    }
}

TEST_F(VaultWriterTest, RewritingFollowsTheDescription) {
    // Leaves a key file, a contents file and OLD.1password behind. The second write goes to the
    // same folder and has to remove all three, because its description no longer asks for them.
    write({{"password", "p"}, {"iterations", 1}, {"items", {{{"identifier", "OLD"}}}}});
    const WrittenVault vault =
        write({{"password", "p"},
               {"noKeyFile", true},
               {"noContents", true},
               {"items", {{{"identifier", "OLD"}, {"noFile", true}}, {{"identifier", "NEW"}}}}});
    EXPECT_FALSE(vault.has("encryptionKeys.js"));
    EXPECT_FALSE(vault.has("contents.js"));
    EXPECT_FALSE(vault.has("OLD.1password"));
    EXPECT_TRUE(vault.has("NEW.1password"));
}

// Options that shape the files: each case writes a small vault and checks what the option put
// (or did not put) in it.
struct OptionCase {
    std::string name;
    json description;
    // Returns void because a failing ASSERT_ macro leaves the function with a plain return. That
    // ends the check, not the test body that called it.
    std::function<void(const WrittenVault&)> check;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of OptionCase. It makes a failure show the case name.
void PrintTo(const OptionCase& option, std::ostream* out) {
    *out << option.name;
}

class WriterOptionTest : public VaultWriterTest,
                         public ::testing::WithParamInterface<OptionCase> {};

// Adds what the cases leave out: the password "p", and one iteration unless the case sets its own
// count. The checks unwrap keys with exactly these values.
TEST_P(WriterOptionTest, ShowsInTheFiles) {
    json description = GetParam().description;
    description["password"] = "p";
    if (!description.contains("iterations")) {
        description["iterations"] = 1;
    }
    GetParam().check(write(description));
}

// The size is checked as well as the padding, since a wrong key can pass the padding test by
// chance but would then hardly give exactly 1024 bytes.
bool unwrapsWith(const WrittenVault& vault, std::size_t index, int iterations) {
    const auto key = vault.vaultKey(index, "p", iterations);
    return key && key->size() == 1024U;
}

// In these brace lists, a list made up entirely of pairs that start with a string becomes a JSON
// object, and other lists become arrays. One level of braces matters: {{"level", "SL5"}} is an
// object, while {{{"level", "SL5"}}} is an array holding that object.
const OptionCase optionCases[] = {
    {"KeyLineBreaks",
     {{"keys", {{{"lineBreaks", true}}}}},
     [](const WrittenVault& vault) {
         std::string text = vault.keyFile()["list"][0].at("data");
         // The NUL follows the last line and is taken off so that it does not count as part of it.
         ASSERT_EQ(text.back(), '\0');
         text.pop_back();
         std::vector<std::string> lines;
         // Without a further line break, `end` becomes the text size and `start` moves past it,
         // which ends the loop. A break at the very end would add an empty 20th line, so the count
         // below also rules that out.
         for (std::size_t start = 0; start <= text.size();) {
             const std::size_t end = std::min(text.find('\n', start), text.size());
             lines.push_back(text.substr(start, end - start));
             start = end + 1;
         }
         EXPECT_EQ(lines.size(), 19U); // 1408 characters in lines of 76
         // Leaves out the last line, which holds the remaining 1408 - 18 * 76 = 40 characters.
         for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
             EXPECT_EQ(lines[i].size(), 76U);
         }
         EXPECT_TRUE(unwrapsWith(vault, 0, 1));
     }},
    {"ItemLineBreaks",
     {{"items",
       {{{"identifier", "I"}, {"lineBreaks", true}, {"payloadRaw", std::string(100, 'x')}}}}},
     [](const WrittenVault& vault) {
         // The 100-byte payload pads to 112 bytes and, with marker and salt, makes 128, or 172
         // Base64 characters. That is long enough for a break; the default payload "{}" would give
         // only 44.
         const std::string text = vault.item("I").at("encrypted");
         EXPECT_EQ(text.find('\n'), 76U);
         EXPECT_EQ(OpenSslReader::text(vault.payload("I", *vault.vaultKey(0, "p", 1))),
                   std::string(100, 'x'));
     }},
    {"TrailingNulByDefault",
     {{"items", {{{"identifier", "I"}}}}},
     [](const WrittenVault& vault) {
         const json entry = vault.keyFile()["list"][0];
         EXPECT_EQ(entry.at("data").get<std::string>().back(), '\0');
         EXPECT_EQ(entry.at("validation").get<std::string>().back(), '\0');
         EXPECT_EQ(vault.item("I").at("encrypted").get<std::string>().back(), '\0');
         // Parsing turns the escape back into a NUL, so the raw text is searched to see that the
         // file holds the escape right before the closing quote.
         EXPECT_NE(vault.text("encryptionKeys.js").find("\\u0000\""), std::string::npos);
     }},
    {"NoTrailingNul",
     {{"keys", {{{"trailingNul", false}}}},
      {"items", {{{"identifier", "I"}, {"trailingNul", false}}}}},
     [](const WrittenVault& vault) {
         // 1056 bytes are 352 groups of three, each encoded as four characters, so there is no "="
         // at the end either.
         EXPECT_EQ(vault.keyFile()["list"][0].at("data").get<std::string>().size(), 1408U);
         EXPECT_EQ(vault.text("encryptionKeys.js").find("\\u0000"), std::string::npos);
         EXPECT_EQ(vault.text("I.1password").find("\\u0000"), std::string::npos);
     }},
    {"KeyOmitAndMembers",
     {{"keys",
       {{{"omit", {"identifier", "validation"}},
         {"members", {{"iterations", "100000"}, {"extra", {1, 2}}}}}}}},
     [](const WrittenVault& vault) {
         const json entry = vault.keyFile()["list"][0];
         EXPECT_FALSE(entry.contains("identifier"));
         EXPECT_FALSE(entry.contains("validation"));
         EXPECT_EQ(entry.at("iterations"), "100000");
         EXPECT_EQ(entry.at("extra"), json({1, 2}));
         EXPECT_TRUE(
             unwrapsWith(vault, 0, 1)); // members change what is written, not the encryption
     }},
    {"HostileIterations",
     {{"iterations", 4},
      {"keys",
       {{{"iterations", -5}},
        {{"iterations", 1.5}},
        {{"iterations", "many"}},
        {{"iterations", 4294967296ULL}},
        {{"iterations", 3.0}}}}},
     [](const WrittenVault& vault) {
         const json list = vault.keyFile().at("list");
         // Inside a key entry, unusable counts are written exactly as given. The same kinds of
         // value at the top level are rejected, as the second table shows.
         EXPECT_EQ(list[0].at("iterations"), -5);
         EXPECT_EQ(list[1].at("iterations"), 1.5);
         EXPECT_EQ(list[2].at("iterations"), "many");
         EXPECT_EQ(list[3].at("iterations"), 4294967296ULL);
         // Entries with an unusable count are encrypted with one iteration, not with the top-level
         // 4. 4294967296 is 2^32, one more than 32 bits can hold.
         for (std::size_t index = 0; index < 4; ++index) {
             EXPECT_TRUE(unwrapsWith(vault, index, 1)) << index;
         }
         // 3.0 is a whole number, so it is used as 3 although it is written as a float.
         EXPECT_TRUE(unwrapsWith(vault, 4, 3));
     }},
    {"ZeroIterationsLeaveAZeroDerivation",
     {{"iterations", 0}},
     [](const WrittenVault& vault) {
         const Bytes data = decoded(vault.keyFile()["list"][0].at("data"));
         const Bytes zeros(16, 0);
         // Decrypts directly, without unwrapKey, so that no PBKDF2 result enters the check. The
         // first 16 bytes are marker and salt.
         const auto key = OpenSslReader::decrypt(zeros, zeros, std::span(data).subspan(16));
         ASSERT_TRUE(key.has_value());
         EXPECT_EQ(key->size(), 1024U);
     }},
    {"KeyFileMemberOverrides",
     {{"keys", {{{"level", "SL5"}}, {{"level", "SL3"}}}}, {"SL5", 42}, {"omit", {"SL3"}}},
     [](const WrittenVault& vault) {
         const json file = vault.keyFile();
         // A top-level member named after a level replaces the generated reference, and "omit"
         // drops one. Neither changes the entries in the list.
         EXPECT_EQ(file.at("SL5"), 42);
         EXPECT_FALSE(file.contains("SL3"));
         EXPECT_EQ(file.at("list").size(), 2U);
     }},
    {"KeyFileWithoutList",
     {{"omit", {"list"}}, {"SL3", "S3"}},
     [](const WrittenVault& vault) {
         const json file = vault.keyFile();
         // Leaving out the list does not suppress the SL5 reference, and SL3 can be set without
         // any entry of that level.
         EXPECT_FALSE(file.contains("list"));
         EXPECT_EQ(file.at("SL3"), "S3");
         EXPECT_TRUE(file.contains("SL5"));
     }},
    {"NoSl3EntryNoSl3Member", json::object(),
     [](const WrittenVault& vault) {
         const json file = vault.keyFile();
         EXPECT_FALSE(file.contains("SL3"));
         // A description without "keys" gets a single entry of level SL5.
         EXPECT_EQ(file.at("SL5"), file["list"][0].at("identifier"));
     }},
    {"NoKeyEntries",
     {{"keys", json::array()}, {"items", {{{"noFile", true}}, {{"encryptedRaw", "x"}}}}},
     [](const WrittenVault& vault) {
         // Items are allowed without any key here because neither needs encrypting: one has no
         // file, the other brings its own "encrypted" value. The rejected case
         // NothingToEncryptWith is the counterpart.
         EXPECT_EQ(vault.keyFile(), json({{"list", json::array()}}));
         EXPECT_EQ(vault.contents().size(), 2U);
     }},
    {"KeyFileRaw",
     {{"keyFileRaw", "{\"SL5\": oops"}},
     [](const WrittenVault& vault) {
         // Raw text is written unchanged even when it is not valid JSON, so the check must not
         // parse it.
         EXPECT_EQ(vault.text("encryptionKeys.js"), "{\"SL5\": oops");
     }},
    {"NoKeyFile",
     {{"noKeyFile", true}},
     [](const WrittenVault& vault) {
         EXPECT_FALSE(vault.has("encryptionKeys.js"));
         EXPECT_EQ(vault.contents(), json::array());
     }},
    {"ContentsRaw",
     {{"contentsRaw", "[[\"A\"]"}, {"items", {{{"identifier", "A"}}}}},
     [](const WrittenVault& vault) {
         EXPECT_EQ(vault.text("contents.js"), "[[\"A\"]");
         EXPECT_TRUE(vault.has("A.1password"));
     }},
    {"NoContents",
     {{"noContents", true}},
     [](const WrittenVault& vault) {
         EXPECT_FALSE(vault.has("contents.js"));
         EXPECT_TRUE(vault.has("encryptionKeys.js"));
     }},
    {"NoFileAndNoRow",
     {{"items", {{{"identifier", "A"}, {"noFile", true}}, {{"identifier", "B"}, {"noRow", true}}}}},
     [](const WrittenVault& vault) {
         // The two flags are independent: an item without a file keeps its row, and one without a
         // row keeps its file.
         EXPECT_FALSE(vault.has("A.1password"));
         EXPECT_TRUE(vault.has("B.1password"));
         const json rows = vault.contents();
         ASSERT_EQ(rows.size(), 1U);
         EXPECT_EQ(rows[0][0], "A");
     }},
    {"DuplicateIdentifierKeepsTheWrittenFile",
     {{"items", {{{"identifier", "X"}}, {{"identifier", "X"}, {"noFile", true}}}}},
     [](const WrittenVault& vault) {
         // The second item asks for no file under the same name, which must not remove the file
         // the first one wrote.
         EXPECT_TRUE(vault.has("X.1password"));
         EXPECT_EQ(vault.contents().size(), 2U);
     }},
    {"FileRawAndEncryptedRaw",
     {{"items",
       {{{"identifier", "A"}, {"fileRaw", "{\"uuid\":"}},
        {{"identifier", "B"}, {"encryptedRaw", 17}}}}},
     [](const WrittenVault& vault) {
         EXPECT_EQ(vault.text("A.1password"), "{\"uuid\":");
         // The raw value can be of any JSON type and goes in without encryption.
         EXPECT_EQ(vault.item("B").at("encrypted"), 17);
         EXPECT_EQ(vault.contents().size(), 2U);
     }},
    {"ItemMembersAndOmit",
     {{"items",
       {{{"identifier", "A"},
         {"title", "Shown"},
         {"members", {{"title", "Other"}, {"decrypted", {{"x", nullptr}}}, {"updatedAt", 5}}},
         {"omit", {"createdAt", "encrypted"}}}}}},
     [](const WrittenVault& vault) {
         const json file = vault.item("A");
         EXPECT_EQ(file.at("title"), "Other");
         EXPECT_EQ(file.at("decrypted"), json({{"x", nullptr}}));
         EXPECT_FALSE(file.contains("createdAt"));
         EXPECT_FALSE(file.contains("encrypted"));
         // "members" changes the item's file, while the row keeps the title from the description.
         EXPECT_EQ(vault.contents()[0][2], "Shown");
         EXPECT_EQ(vault.contents()[0][4], 5); // the row's time stamp follows the file's
     }},
    {"ItemInAFolder",
     {{"items", {{{"identifier", "A"}, {"folder", "F0"}}, {{"identifier", "B"}}}}},
     [](const WrittenVault& vault) {
         EXPECT_EQ(vault.item("A").at("folderUuid"), "F0");
         EXPECT_FALSE(vault.item("B").contains("folderUuid"));
         EXPECT_EQ(vault.contents()[0][5], "F0");
     }},
    {"ExtraRows",
     {{"items", {{{"identifier", "A"}}}}, {"extraRows", {{"X", 1}, "loose", nullptr}}},
     [](const WrittenVault& vault) {
         // "loose" and null are not pairs, so the whole list stays an array and {"X", 1} is a row
         // in it. Extra rows follow the item rows in their given order.
         EXPECT_EQ(vault.contents(), json({vault.contents()[0], {"X", 1}, "loose", nullptr}));
         EXPECT_EQ(vault.contents()[0][0], "A");
     }},
    {"SlashesEscapedLikeTheRealFiles",
     {{"items", {{{"identifier", "A"}, {"location", "https://a.example.com/x"}}}}},
     [](const WrittenVault& vault) {
         // Parsing turns \/ back into a plain slash, so the escaping shows only in the raw text
         // and the parsed value is checked separately.
         EXPECT_NE(vault.text("contents.js").find(R"("https:\/\/a.example.com\/x")"),
                   std::string::npos);
         EXPECT_EQ(vault.contents()[0][3], "https://a.example.com/x");
     }},
};

// The case name becomes the last part of the test name, so GoogleTest requires it to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Options, WriterOptionTest, ::testing::ValuesIn(optionCases),
                         [](const auto& test) { return test.param.name; });

struct RejectedCase {
    std::string name;
    json description;
};

void PrintTo(const RejectedCase& rejected, std::ostream* out) {
    *out << rejected.name;
}

class RejectedDescriptionTest : public VaultWriterTest,
                                public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedDescriptionTest, ThrowsAndWritesNothing) {
    EXPECT_THROW(makevault::writeVault(folder(), GetParam().description),
                 makevault::DescriptionError);
    // The folder lies in a fresh temporary directory, so its absence shows that the description
    // was refused before anything was created.
    EXPECT_FALSE(fs::exists(folder()));
}

// Supplies the one required member, so that a case fails for the fault it is named after and not
// for a missing password.
json withPassword(json description) {
    description["password"] = "p";
    return description;
}

// Each case must end in a DescriptionError. KeyIndexOutOfRange uses 1 because a description
// without "keys" has one entry, at index 0. Some cases combine options that are each valid alone
// but contradict each other, such as "fileRaw" with "noFile".
const RejectedCase rejectedCases[] = {
    {"NotAnObject", json::array({1})},
    {"MissingPassword", {{"iterations", 1}}},
    {"PasswordNotText", {{"password", 1}}},
    {"UnknownTopLevelMember", withPassword({{"itemz", json::array()}})},
    {"UnknownKeyMember", withPassword({{"keys", {{{"levl", "SL5"}}}}})},
    {"UnknownItemMember", withPassword({{"items", {{{"titel", "x"}}}}})},
    {"KeysNotAnArray", withPassword({{"keys", {{"level", "SL5"}}}})},
    {"KeyNotAnObject", withPassword({{"keys", {1}}})},
    {"ItemNotAnObject", withPassword({{"items", {"x"}}})},
    {"NegativeIterations", withPassword({{"iterations", -1}})},
    {"FractionalIterations", withPassword({{"iterations", 1.5}})},
    {"IterationsBeyond32Bits", withPassword({{"iterations", 4294967296ULL}})},
    {"SeedNotAnInteger", withPassword({{"seed", "x"}})},
    {"FlagNotABoolean", withPassword({{"keys", {{{"lineBreaks", "yes"}}}}})},
    {"OmitNotNames", withPassword({{"keys", {{{"omit", {1}}}}}})},
    {"TopLevelOmitOfAnotherMember", withPassword({{"omit", {"data"}}})},
    {"MembersNotAnObject", withPassword({{"items", {{{"members", json::array()}}}}})},
    {"KeyIndexOutOfRange", withPassword({{"items", {{{"key", 1}}}}})},
    {"KeyIndexNotAnInteger", withPassword({{"items", {{{"key", "0"}}}}})},
    {"PayloadAndPayloadRaw",
     withPassword({{"items", {{{"payload", json::object()}, {"payloadRaw", "{}"}}}}})},
    {"FileRawAndNoFile", withPassword({{"items", {{{"fileRaw", "{}"}, {"noFile", true}}}}})},
    {"KeyFileRawAndNoKeyFile", withPassword({{"keyFileRaw", "{}"}, {"noKeyFile", true}})},
    {"NothingToEncryptWith", withPassword({{"keys", json::array()}, {"items", {json::object()}}})},
    {"IdentifierLeavingTheFolder", withPassword({{"items", {{{"identifier", "../x"}}}}})},
    {"TitleNotUtf8", withPassword({{"items", {{{"title", "\xff"}}}}})},
};

INSTANTIATE_TEST_SUITE_P(Descriptions, RejectedDescriptionTest, ::testing::ValuesIn(rejectedCases),
                         [](const auto& test) { return test.param.name; });

} // namespace
