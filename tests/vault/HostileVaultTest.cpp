// Vault folders that sync services, old versions and damaged disks could leave behind: every file
// cut short, values of the wrong type, counts at the limits, text that is not UTF-8, byte order
// marks, absurd nesting and sizes, things that are not files, and a folder that goes away. Each
// must end in the operation's own error case or in a sound result, never in a crash or a hang.

#include "agilekeychain/EncryptionKey.h"
#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestVault.h"
#include "tests/vault/TestBytes.h"
#include "tools/make-vault/VaultWriter.h"
#include "vault/JsonParser.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using json = nlohmann::json;
using testsupport::StdoutCapture;
using testsupport::TempDir;
using testsupport::TestVault;

constexpr const char* kPassword = "hostile";

// --- Outcomes as words, so that a table row states what it expects and a failure says what came.

std::string name(Vault::VaultError::AuthenticationError error) {
    switch (error) {
    case Vault::VaultError::AuthenticationError::FailLoadEncryptionKeyFile:
        return "FailLoadEncryptionKeyFile";
    case Vault::VaultError::AuthenticationError::InvalidEncryptionKeyFile:
        return "InvalidEncryptionKeyFile";
    case Vault::VaultError::AuthenticationError::EncryptionKeyFileIsLink:
        return "EncryptionKeyFileIsLink";
    }
    return "?";
}
std::string name(EncryptionKeyValidationError) {
    return "InvalidKey";
}
std::string name(Vault::VaultError::LoadContentError error) {
    switch (error) {
    case Vault::VaultError::LoadContentError::FailLoadFile:
        return "FailLoadFile";
    case Vault::VaultError::LoadContentError::FileIsLink:
        return "FileIsLink";
    case Vault::VaultError::LoadContentError::InvalidFile:
        break;
    }
    return "InvalidFile";
}
std::string name(VaultItem::VaultItemError::LoadContentError error) {
    switch (error) {
    case VaultItem::VaultItemError::LoadContentError::FailLoadFile:
        return "FailLoadFile";
    case VaultItem::VaultItemError::LoadContentError::FileIsLink:
        return "FileIsLink";
    case VaultItem::VaultItemError::LoadContentError::InvalidFile:
        break;
    }
    return "InvalidFile";
}
std::string name(VaultItem::VaultItemError::DecryptError) {
    return "VaultLocked";
}

template <typename Error> std::string errorName(const Error& error) {
    return name(error);
}
template <typename... Errors> std::string errorName(const std::variant<Errors...>& error) {
    return std::visit([](auto one) { return name(one); }, error);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i) {
        text += "\n  " + lines[i];
    }
    if (lines.size() > 10) {
        text += "\n  ... " + std::to_string(lines.size() - 10) + " more";
    }
    return text;
}

// --- The vault that every test damages: written by make-vault once, one PBKDF2 iteration.

struct Pristine {
    std::string keyFile;
    std::string contents;
    std::string webForm; // WEBFORM.1password
    std::string note;    // NOTE.1password
    Bytes vaultKey;
};

const Pristine& pristine() {
    static const Pristine files = [] {
        const TestVault vault(json{{"password", kPassword},
                                   {"iterations", 1},
                                   {"seed", 61},
                                   {"items",
                                    {{{"identifier", "WEBFORM"},
                                      {"title", "Login"},
                                      {"payload",
                                       {{"fields",
                                         {{{"designation", "username"}, {"value", "ann"}},
                                          {{"designation", "password"}, {"value", "secret"}}}}}}},
                                     {{"identifier", "NOTE"},
                                      {"type", "securenotes.SecureNote"},
                                      {"title", "Note"},
                                      {"payload", {{"notesPlain", "hello"}}}}}}});
        Pristine made;
        made.keyFile = vault.readFile("encryptionKeys.js");
        made.contents = vault.readFile("contents.js");
        made.webForm = vault.readFile("WEBFORM.1password");
        made.note = vault.readFile("NOTE.1password");
        const auto unlocked = Vault::initWithPath(vault.path(), Vault::Host::Dropbox);
        StdoutCapture quiet;
        if (unlocked->authenticate(kPassword)) {
            made.vaultKey.assign(unlocked->encryptionKey()->begin(),
                                 unlocked->encryptionKey()->end());
        }
        return made;
    }();
    return files;
}

// `text` with the first `from` replaced by `to`; the fixture's files are known, so a miss is a
// broken test.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    if (at == std::string::npos) {
        throw std::logic_error("no " + std::string(from) + " in the text");
    }
    return text.replace(at, from.size(), to);
}

class HostileVault : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pristine().vaultKey.size(), 1024U) << "the fixture vault does not unlock";
        writeMain("encryptionKeys.js", pristine().keyFile);
        writeMain("contents.js", pristine().contents);
        writeMain("WEBFORM.1password", pristine().webForm);
        writeMain("NOTE.1password", pristine().note);
    }

    std::filesystem::path folder() const { return m_directory.path() / "1Password.agilekeychain"; }
    std::filesystem::path mainDirectory() const { return folder() / "data" / "default"; }
    void writeMain(const std::string& file, std::string_view contents) const {
        m_directory.write(std::filesystem::path("1Password.agilekeychain/data/default") / file,
                          contents);
    }
    // Below the temporary directory, beside (or instead of) the vault folder.
    void writeBeside(const std::string& relative, std::string_view contents) const {
        m_directory.write(relative, contents);
    }
    void removeMain(const std::string& file) const {
        std::filesystem::remove_all(mainDirectory() / file);
    }

    std::shared_ptr<Vault> vault() const {
        return Vault::initWithPath(folder().string(), Vault::Host::Dropbox);
    }
    std::shared_ptr<Vault> unlockedVault() const {
        const auto opened = vault();
        StdoutCapture quiet;
        return opened->authenticate(kPassword) ? opened : nullptr;
    }
    static std::shared_ptr<VaultItem> itemOf(const std::shared_ptr<Vault>& owner,
                                             const std::string& identifier) {
        return *VaultItem::initWithVault(owner, json::array({identifier, "t", "title", ""}));
    }

    // Each attempt on a fresh vault object; the decryption lines stay off the test's output.
    std::string unlock(std::string_view password = kPassword) const {
        const auto opened = vault();
        StdoutCapture quiet;
        const auto result = opened->authenticate(password);
        if (result.has_value() != opened->unlocked()) {
            return "unlocked state does not match the result";
        }
        return result ? "unlocked" : errorName(result.error());
    }
    std::string load() const {
        const auto opened = vault();
        const auto result = opened->loadContents();
        if (!result) {
            return errorName(result.error()) +
                   (opened->items().empty() ? "" : " but items were added");
        }
        return "loaded " + std::to_string(opened->items().size());
    }
    static std::expected<json, VaultItem::InfoError> infoOf(const VaultItem& item) {
        StdoutCapture quiet;
        return item.info();
    }
    static std::string info(const VaultItem& item) {
        const auto result = infoOf(item);
        return result ? "decrypted" : errorName(result.error());
    }

    // An item file whose "encrypted" member holds `plaintext` encrypted under the vault key.
    static std::string itemFile(std::string_view plaintext) {
        const Bytes blob = vaulttest::saltedBlob(pristine().vaultKey, vaulttest::patternBytes(8, 9),
                                                 vaulttest::bytesOf(plaintext));
        return json{{"uuid", "WEBFORM"}, {"encrypted", vaulttest::base64Encode(blob)}}.dump();
    }

private:
    TempDir m_directory;
};

// --- Files cut short.

TEST_F(HostileVault, EveryTruncationOfAFileIsThatFilesError) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    struct Case {
        std::string file;
        std::string text;
        std::function<std::string()> attempt;
        std::string whole;
        std::string cut;
    };
    const Case cases[] = {
        {"encryptionKeys.js", pristine().keyFile, [&] { return unlock(); }, "unlocked",
         "InvalidEncryptionKeyFile"},
        {"contents.js", pristine().contents, [&] { return load(); }, "loaded 2", "InvalidFile"},
        {"WEBFORM.1password", pristine().webForm, [&] { return info(*item); }, "decrypted",
         "InvalidFile"},
    };
    for (const Case& test : cases) {
        // Each file ends with the bracket that closes its value, so no shorter prefix is JSON.
        ASSERT_TRUE(test.text.ends_with('}') || test.text.ends_with(']')) << test.file;
        std::vector<std::string> wrong;
        for (std::size_t length = 0; length <= test.text.size(); ++length) {
            writeMain(test.file, std::string_view(test.text).substr(0, length));
            const std::string expected = length == test.text.size() ? test.whole : test.cut;
            const std::string outcome = test.attempt();
            if (outcome != expected) {
                wrong.push_back(std::to_string(length) + " bytes: " + outcome);
            }
        }
        writeMain(test.file, test.text);
        EXPECT_TRUE(wrong.empty())
            << test.file << " of " << test.text.size() << " bytes, cut to" << joined(wrong);
    }
}

TEST_F(HostileVault, EveryTruncationOfTheCiphertextIsInvalid) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    json file = json::parse(pristine().webForm);
    const std::string encrypted = file["encrypted"];
    // Past the last character of the alphabet only padding and the trailing NUL are cut, which
    // leave the decoded bytes as they are.
    const std::size_t lastData = encrypted.find_last_not_of(std::string("=\0", 2));
    ASSERT_NE(lastData, std::string::npos);
    std::vector<std::string> wrong;
    for (std::size_t length = 0; length <= encrypted.size(); ++length) {
        file["encrypted"] = encrypted.substr(0, length);
        writeMain("WEBFORM.1password", file.dump());
        const std::string expected = length > lastData ? "decrypted" : "InvalidFile";
        const std::string outcome = info(*item);
        if (outcome != expected) {
            wrong.push_back(std::to_string(length) + " characters: " + outcome);
        }
    }
    EXPECT_TRUE(wrong.empty()) << "\"encrypted\" of " << encrypted.size() << " characters cut to"
                               << joined(wrong);
}

// --- Values of the wrong type, and null, at every member the vault reads.

const std::vector<json>& strangeValues() {
    static const std::vector<json> values = {nullptr,
                                             true,
                                             false,
                                             0,
                                             -1,
                                             1.5,
                                             "",
                                             "text",
                                             json::array(),
                                             json::array({nullptr}),
                                             json::object(),
                                             json{{"a", nullptr}}};
    return values;
}

TEST_F(HostileVault, KeyFileValuesOfEveryType) {
    struct Case {
        std::string pointer;
        // A value of the type the member has in real files is no hostile case here.
        std::function<bool(const json&)> rightType;
        std::string outcome;
    };
    const auto none = [](const json&) {
        return false;
    };
    const auto isString = [](const json& value) {
        return value.is_string();
    };
    const Case cases[] = {
        {"", none, "InvalidEncryptionKeyFile"},
        {"/SL5", isString, "InvalidEncryptionKeyFile"},
        {"/SL3", none, "unlocked"}, // kept only when a string, and never read
        {"/list", none, "InvalidEncryptionKeyFile"},
        {"/list/0", none, "InvalidEncryptionKeyFile"},
        {"/list/0/data", none, "InvalidEncryptionKeyFile"}, // "" and "text" are not 1056 bytes
        {"/list/0/level", isString, "InvalidEncryptionKeyFile"},
        {"/list/0/validation", isString, "InvalidEncryptionKeyFile"},
        {"/list/0/identifier", isString, "InvalidEncryptionKeyFile"},
        {"/list/0/iterations", [](const json& value) { return value.is_number(); },
         "InvalidEncryptionKeyFile"},
    };
    const json original = json::parse(pristine().keyFile);
    for (const Case& test : cases) {
        for (const json& value : strangeValues()) {
            if (test.rightType(value)) {
                continue;
            }
            json file = original;
            file[json::json_pointer(test.pointer)] = value;
            writeMain("encryptionKeys.js", file.dump());
            EXPECT_EQ(unlock(), test.outcome) << test.pointer << " = " << value.dump();
        }
    }
}

TEST_F(HostileVault, ItemIndexValuesOfEveryType) {
    struct Case {
        std::string pointer;
        std::function<std::string(const json&)> outcome;
    };
    const Case cases[] = {
        // The index itself: an array of no usable row loads nothing; anything else is invalid.
        {"",
         [](const json& v) {
             return v.is_array() ? "loaded 0" : "InvalidFile";
         }},
        // A row that is no row, or a row with a non-string among its first four, is skipped.
        {"/1",
         [](const json&) {
             return "loaded 1";
         }},
        {"/1/0",
         [](const json& v) {
             return v == "text" ? "loaded 2" : "loaded 1";
         }},
        {"/1/1",
         [](const json& v) {
             return v.is_string() ? "loaded 2" : "loaded 1";
         }},
        {"/1/2",
         [](const json& v) {
             return v.is_string() ? "loaded 2" : "loaded 1";
         }},
        {"/1/3",
         [](const json& v) {
             return v.is_string() ? "loaded 2" : "loaded 1";
         }},
        // Beyond the four that are read.
        {"/1/4",
         [](const json&) {
             return "loaded 2";
         }},
        {"/1/7",
         [](const json&) {
             return "loaded 2";
         }},
    };
    const json original = json::parse(pristine().contents);
    for (const Case& test : cases) {
        for (const json& value : strangeValues()) {
            json index = original;
            index[json::json_pointer(test.pointer)] = value;
            writeMain("contents.js", index.dump());
            EXPECT_EQ(load(), test.outcome(value)) << test.pointer << " = " << value.dump();
        }
    }
}

TEST_F(HostileVault, ItemFileValuesOfEveryType) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    const json original = json::parse(pristine().webForm);
    for (const json& value : strangeValues()) {
        writeMain("WEBFORM.1password", value.dump());
        EXPECT_EQ(info(*item), "InvalidFile") << "the file is " << value.dump();

        json file = original;
        file["encrypted"] = value;
        writeMain("WEBFORM.1password", file.dump());
        EXPECT_EQ(info(*item), "InvalidFile") << "\"encrypted\" = " << value.dump();

        // Members the vault does not interpret are handed on as they are.
        for (const char* member : {"uuid", "title", "securityLevel", "updatedAt", "keyID"}) {
            file = original;
            file[member] = value;
            writeMain("WEBFORM.1password", file.dump());
            const auto result = infoOf(*item);
            ASSERT_TRUE(result) << member << " = " << value.dump() << ": "
                                << errorName(result.error());
            EXPECT_EQ(result->at(member), value) << member;
        }
        file = original;
        file["decrypted"] = value;
        writeMain("WEBFORM.1password", file.dump());
        const auto result = infoOf(*item);
        ASSERT_TRUE(result) << "\"decrypted\" = " << value.dump();
        EXPECT_TRUE(result->at("decrypted").contains("fields")) << "not replaced by the payload";
    }
}

TEST_F(HostileVault, PayloadsOfEveryType) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    for (const json& value : strangeValues()) {
        writeMain("WEBFORM.1password", itemFile(value.dump()));
        EXPECT_EQ(info(*item), value.is_object() ? "decrypted" : "InvalidFile")
            << "payload " << value.dump();
        // Inside the payload nothing is the vault's business.
        writeMain("WEBFORM.1password", itemFile(json{{"fields", value}}.dump()));
        EXPECT_EQ(info(*item), "decrypted") << "fields = " << value.dump();
    }
}

json everyLeafNull(const json& value) {
    if (value.is_structured()) {
        json copy = value;
        for (auto& element : copy) {
            element = everyLeafNull(element);
        }
        return copy;
    }
    return nullptr;
}

TEST_F(HostileVault, EveryValueNull) {
    writeMain("encryptionKeys.js", everyLeafNull(json::parse(pristine().keyFile)).dump());
    EXPECT_EQ(unlock(), "InvalidEncryptionKeyFile");
    writeMain("contents.js", everyLeafNull(json::parse(pristine().contents)).dump());
    EXPECT_EQ(load(), "loaded 0");

    writeMain("encryptionKeys.js", pristine().keyFile);
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    writeMain("WEBFORM.1password", everyLeafNull(json::parse(pristine().webForm)).dump());
    EXPECT_EQ(info(*item), "InvalidFile");
}

// --- Iteration counts at the limits.

TEST_F(HostileVault, IterationCountsAtTheLimits) {
    struct Case {
        std::string text;                  // the JSON number as it stands in the file
        std::optional<std::int64_t> count; // empty: refused (MissingIterations)
        std::string unlock;                // empty: too costly to unwrap in a test
    };
    const Case cases[] = {
        // The fixture's entry is wrapped with one iteration; a count whose integer part is 1
        // unwraps it.
        {"1", 1, "unlocked"},
        {"1.0", 1, "unlocked"},
        {"1.999", 1, "unlocked"},
        {"2", 2, "InvalidKey"},
        {"2147483647", 2147483647, ""},
        {"2147483648", 2147483648, ""},
        {"4294967295", 4294967295, ""},
        {"4294967295.5", 4294967295, ""},
        // Not a count of PBKDF2 iterations (1 to 2^32 - 1): the key file is invalid. No
        // iteration at all derives nothing, under which any password would unwrap a key.
        {"0", std::nullopt, "InvalidEncryptionKeyFile"},
        {"-0", std::nullopt, "InvalidEncryptionKeyFile"},
        {"0.5", std::nullopt, "InvalidEncryptionKeyFile"},
        {"1e-300", std::nullopt, "InvalidEncryptionKeyFile"},
        {"-1", std::nullopt, "InvalidEncryptionKeyFile"},
        {"-0.5", std::nullopt, "InvalidEncryptionKeyFile"},
        {"-2147483648", std::nullopt, "InvalidEncryptionKeyFile"},
        {"-2147483649", std::nullopt, "InvalidEncryptionKeyFile"},
        {"-9223372036854775808", std::nullopt, "InvalidEncryptionKeyFile"},
        {"4294967296", std::nullopt, "InvalidEncryptionKeyFile"},
        {"4294967296.0", std::nullopt, "InvalidEncryptionKeyFile"},
        {"9007199254740993", std::nullopt, "InvalidEncryptionKeyFile"},
        {"9223372036854775807", std::nullopt, "InvalidEncryptionKeyFile"},
        {"9223372036854775808", std::nullopt, "InvalidEncryptionKeyFile"},
        {"18446744073709551615", std::nullopt, "InvalidEncryptionKeyFile"},
        {"18446744073709551616", std::nullopt, "InvalidEncryptionKeyFile"},
        {"1e300", std::nullopt, "InvalidEncryptionKeyFile"},
        {"-1e300", std::nullopt, "InvalidEncryptionKeyFile"},
    };
    json file = json::parse(pristine().keyFile);
    file["list"][0]["iterations"] = "COUNT";
    const std::string keyFileText = file.dump();
    const std::string entryText = file["list"][0].dump();
    for (const Case& test : cases) {
        const auto entryJson = JsonParser::parse(replaced(entryText, "\"COUNT\"", test.text));
        ASSERT_TRUE(entryJson) << test.text;
        const auto entry = EncryptionKey::initWithDictionary(*entryJson);
        if (test.count) {
            ASSERT_TRUE(entry) << test.text;
            EXPECT_EQ((*entry)->iterations(), *test.count) << test.text;
        } else {
            ASSERT_FALSE(entry) << test.text << " parsed as " << (*entry)->iterations();
            EXPECT_EQ(entry.error(), EncryptionKeyParsingError::MissingIterations) << test.text;
        }
        if (!test.unlock.empty()) {
            writeMain("encryptionKeys.js", replaced(keyFileText, "\"COUNT\"", test.text));
            EXPECT_EQ(unlock(), test.unlock) << test.text;
        }
    }
    // Beyond what a double holds: not JSON the parser accepts.
    writeMain("encryptionKeys.js", replaced(keyFileText, "\"COUNT\"", "1e400"));
    EXPECT_EQ(unlock(), "InvalidEncryptionKeyFile");
}

// --- Text that is not UTF-8.

TEST_F(HostileVault, InvalidUtf8InTitlesAndPasswords) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    const std::string badTexts[] = {
        "\xff",             // never a UTF-8 byte
        "\xc0\xaf",         // "/" in two bytes (overlong)
        "\xed\xa0\x80",     // a surrogate, encoded
        "\xf4\x90\x80\x80", // beyond U+10FFFF
        "\xe2\x82",         // a sequence cut short
        "\\ud800",          // a lone high surrogate, escaped
        "\\udc00",          // a lone low surrogate, escaped
    };
    // The JSON parser refuses such strings, so the whole file is refused as not being JSON.
    for (const std::string& bad : badTexts) {
        writeMain("contents.js", replaced(pristine().contents, "\"Login\"", "\"Lo" + bad + "\""));
        EXPECT_EQ(load(), "InvalidFile") << "title " << bad;
        writeMain("contents.js", pristine().contents);

        writeMain("encryptionKeys.js", replaced(pristine().keyFile, "\"level\":\"SL5\"",
                                                "\"level\":\"SL5" + bad + "\""));
        EXPECT_EQ(unlock(), "InvalidEncryptionKeyFile") << "level " << bad;
        writeMain("encryptionKeys.js", pristine().keyFile);

        writeMain("WEBFORM.1password",
                  replaced(pristine().webForm, "\"title\":\"Login\"", "\"title\":\"" + bad + "\""));
        EXPECT_EQ(info(*item), "InvalidFile") << "item file title " << bad;

        writeMain(
            "WEBFORM.1password",
            itemFile(R"({"fields":[{"designation":"password","value":"se)" + bad + R"(cret"}]})"));
        EXPECT_EQ(info(*item), "InvalidFile") << "password " << bad;
    }

    // A master password is bytes: not UTF-8 is merely wrong, and right when the vault has it.
    EXPECT_EQ(unlock("\xff\xfe"), "InvalidKey");
    EXPECT_EQ(unlock(std::string("hos\0tile", 8)), "InvalidKey");
    const TestVault odd(json{{"password", "p\xffw"}, {"iterations", 1}, {"seed", 3}});
    const auto oddVault = Vault::initWithPath(odd.path(), Vault::Host::Dropbox);
    StdoutCapture quiet;
    const bool asWritten = oddVault->authenticate("p\xffw").has_value();
    const bool asUtf8OfTheLatin1 = oddVault->authenticate("p\xc3\xbfw").has_value();
    quiet.release();
    EXPECT_TRUE(asWritten);
    EXPECT_FALSE(asUtf8OfTheLatin1);
}

// --- A byte order mark before the JSON.

TEST_F(HostileVault, AByteOrderMarkBeforeTheJson) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    const std::string bom = "\xef\xbb\xbf";
    // One mark at the very start is tolerated, as JSON parsers may; anywhere else it is a
    // character where none belongs.
    const std::pair<std::string, bool> prefixes[] = {
        {bom, true}, {bom + bom, false}, {" " + bom, false}, {"\xef\xbb", false}};
    for (const auto& [prefix, tolerated] : prefixes) {
        writeMain("encryptionKeys.js", prefix + pristine().keyFile);
        EXPECT_EQ(unlock(), tolerated ? "unlocked" : "InvalidEncryptionKeyFile");
        writeMain("contents.js", prefix + pristine().contents);
        EXPECT_EQ(load(), tolerated ? "loaded 2" : "InvalidFile");
        writeMain("WEBFORM.1password", prefix + pristine().webForm);
        EXPECT_EQ(info(*item), tolerated ? "decrypted" : "InvalidFile");
        writeMain("WEBFORM.1password", itemFile(prefix + R"({"fields":[]})"));
        EXPECT_EQ(info(*item), tolerated ? "decrypted" : "InvalidFile");
    }
}

// --- Nesting and sizes far beyond any real vault.

TEST_F(HostileVault, JsonNestedAHundredThousandLevels) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    constexpr std::size_t depth = 100'000;
    const std::string closed = std::string(depth, '[') + std::string(depth, ']');
    const std::string open = std::string(depth, '[');
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i) {
        objects += "{\"a\":";
    }
    objects += '0';
    objects.append(depth, '}');
    for (const std::string& deep : {closed, open, objects}) {
        const std::string head = deep.substr(0, 6);
        writeMain("encryptionKeys.js", deep);
        EXPECT_EQ(unlock(), "InvalidEncryptionKeyFile") << head;
        writeMain("encryptionKeys.js",
                  replaced(pristine().keyFile, "\"level\":\"SL5\"", "\"level\":" + deep));
        EXPECT_EQ(unlock(), "InvalidEncryptionKeyFile") << head << " as the level";
        writeMain("encryptionKeys.js", pristine().keyFile);

        writeMain("contents.js", deep);
        EXPECT_EQ(load(), "InvalidFile") << head;
        // Deep in a row's ignored tail: the whole file is refused before it is parsed.
        writeMain("contents.js", replaced(pristine().contents, "\"N\"]", "\"N\"," + deep + "]"));
        EXPECT_EQ(load(), "InvalidFile") << head << " in a row";

        writeMain("WEBFORM.1password", deep);
        EXPECT_EQ(info(*item), "InvalidFile") << head;
        writeMain("WEBFORM.1password", itemFile(R"({"fields":)" + deep + "}"));
        EXPECT_EQ(info(*item), "InvalidFile") << head << " in the payload";
    }
}

TEST_F(HostileVault, TenMegabyteTitles) {
    const std::string huge(10 << 20, 'T');
    writeMain("contents.js", replaced(pristine().contents, "\"Login\"", "\"" + huge + "\""));
    const auto loaded = vault();
    ASSERT_TRUE(loaded->loadContents());
    ASSERT_EQ(loaded->items().size(), 2U);
    EXPECT_EQ(loaded->items()[0]->title(), huge);

    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    writeMain("WEBFORM.1password",
              replaced(pristine().webForm, "\"title\":\"Login\"", "\"title\":\"" + huge + "\""));
    const auto result = infoOf(*item);
    ASSERT_TRUE(result) << errorName(result.error());
    EXPECT_EQ(result->at("title"), huge);
}

// --- Things in the vault folder that are not regular files.

TEST_F(HostileVault, FilesThatAreNotRegularFilesFailWithoutBlocking) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    const auto item = itemOf(unlocked, "WEBFORM");
    struct Target {
        std::string file;
        std::function<std::string()> attempt;
        std::string outcome;
        // What a link in its place gives: it is refused as a link, whatever it points to.
        std::string linkOutcome;
    };
    const Target targets[] = {
        {"encryptionKeys.js", [&] { return unlock(); }, "FailLoadEncryptionKeyFile",
         "EncryptionKeyFileIsLink"},
        {"contents.js", [&] { return load(); }, "FailLoadFile", "FileIsLink"},
        {"WEBFORM.1password", [&] { return info(*item); }, "FailLoadFile", "FileIsLink"},
    };
    struct Kind {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Kind kinds[] = {
        {"a directory",
         [](const auto& path) {
             std::filesystem::create_directory(path);
         }},
        {"a FIFO",
         [](const auto& path) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         }},
        {"a link to /dev/zero",
         [](const auto& path) {
             std::filesystem::create_symlink("/dev/zero", path);
         }},
        {"a dangling link",
         [](const auto& path) {
             std::filesystem::create_symlink(path.string() + ".gone", path);
         }},
        {"a link to itself",
         [](const auto& path) {
             std::filesystem::create_symlink(path, path);
         }},
    };
    for (const Target& target : targets) {
        for (const Kind& kind : kinds) {
            const auto path = mainDirectory() / target.file;
            removeMain(target.file);
            kind.make(path);
            auto attempt = std::async(std::launch::async, target.attempt);
            if (attempt.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                // Let a reader stuck on the FIFO go, so that the test can end.
                const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    ::close(writer);
                }
                ADD_FAILURE() << target.file << " as " << kind.name << " blocks the read";
            }
            const bool link = std::filesystem::is_symlink(path);
            EXPECT_EQ(attempt.get(), link ? target.linkOutcome : target.outcome)
                << target.file << " as " << kind.name;
        }
        removeMain(target.file);
    }
}

// --- The folder goes away, or is swapped, after the vault was unlocked.

TEST_F(HostileVault, AVaultFolderThatVanishesAfterTheUnlock) {
    const auto unlocked = unlockedVault();
    ASSERT_TRUE(unlocked);
    ASSERT_TRUE(unlocked->loadContents());
    ASSERT_EQ(unlocked->items().size(), 2U);
    const SecretBytes key = *unlocked->encryptionKey();
    const auto item = unlocked->items()[0];
    ASSERT_EQ(info(*item), "decrypted");

    std::filesystem::remove_all(folder());
    EXPECT_EQ(info(*item), "FailLoadFile");
    EXPECT_FALSE(unlocked->loadContents());
    EXPECT_EQ(unlocked->items().size(), 2U);
    {
        StdoutCapture quiet;
        EXPECT_FALSE(unlocked->authenticate(kPassword));
    }
    EXPECT_EQ(unlocked->encryptionKey(), key);

    // Something else at the vault's path: a file where the folder was.
    writeBeside("1Password.agilekeychain", "not a folder");
    EXPECT_EQ(info(*item), "FailLoadFile");
    std::filesystem::remove(folder());

    // Another vault with items of the same names: they do not decrypt under the key in use.
    makevault::writeVault(folder(), json{{"password", kPassword},
                                         {"iterations", 1},
                                         {"seed", 62},
                                         {"items",
                                          {{{"identifier", "WEBFORM"}, {"title", "Other"}},
                                           {{"identifier", "NOTE"}, {"title", "Other"}}}}});
    EXPECT_EQ(info(*item), "InvalidFile");
    EXPECT_EQ(info(*unlocked->items()[1]), "InvalidFile");
    EXPECT_EQ(unlocked->encryptionKey(), key);
}

} // namespace
