/*
 * Writes the demo vault from its JSON description into a temporary folder, then reads it back
 * through WrittenVault and OpenSslReader. The key obtained with the demo password decrypts each
 * row's payload, and one pass over the rows gathers the types and counts that are checked at the
 * end. Those closing counts are lower bounds, so the demo may gain items but must keep its
 * variety.
 */
#include "tests/makevault/OpenSslReader.h"
#include "tests/makevault/TempFolder.h"
#include "tests/makevault/WrittenVault.h"
#include "tools/make-vault/VaultWriter.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using nlohmann::json;

// The path is a macro that the build must define. parse() throws if the file is missing or
// malformed, which fails the test.
json demoDescription() {
    std::ifstream stream(DEMO_VAULT_DESCRIPTION);
    return json::parse(stream);
}

// The demo vault is what people first open Vorrel with: it must unlock with the password the
// README names and look like a real person's vault.
TEST(DemoVaultTest, UnlocksAndEveryItemDecrypts) {
    const TempFolder temp;
    makevault::writeVault(temp.path() / "1Password.agilekeychain", demoDescription());
    const WrittenVault vault(temp.path() / "1Password.agilekeychain");

    const json keyFile = vault.keyFile();
    ASSERT_EQ(keyFile.at("list").size(), 2U);
    EXPECT_EQ(keyFile["list"][0].at("level"), "SL5");
    EXPECT_EQ(keyFile["list"][1].at("level"), "SL3");
    EXPECT_EQ(keyFile["list"][0].at("iterations"), 10000);
    const auto key = vault.vaultKey(0, "vorrel-demo", 10000);
    // Fatal, as the key is dereferenced below.
    ASSERT_TRUE(key.has_value());
    ASSERT_EQ(key->size(), 1024U);

    const json rows = vault.contents();
    EXPECT_GE(rows.size(), 20U);
    std::set<std::string> types;
    int renamedLoginFields = 0;
    int loginsWithoutWebsite = 0;
    int nonAsciiTitles = 0;
    int lowerCaseTitles = 0;
    for (const json& row : rows) {
        const std::string identifier = row.at(0);
        const std::string type = row.at(1);
        const std::string title = row.at(2);
        types.insert(type);
        const json payload = json::parse(OpenSslReader::text(vault.payload(identifier, *key)));
        ASSERT_TRUE(payload.is_object()) << title;
        // A byte with its top bit set belongs to a multi-byte UTF-8 character, so one such byte
        // marks the title as non-ASCII.
        nonAsciiTitles += std::ranges::any_of(title, [](char c) { return c & 0x80; }) ? 1 : 0;
        lowerCaseTitles += title.front() >= 'a' && title.front() <= 'z' ? 1 : 0;
        if (type != "webforms.WebForm") {
            continue;
        }
        // A set, so order and repeats do not matter: each login must designate a username and a
        // password and nothing else.
        std::set<std::string> designations;
        for (const json& field : payload.at("fields")) {
            if (field.contains("designation")) {
                designations.insert(field["designation"].get<std::string>());
                // A field named Email and designated username counts here; one named username with
                // the same designation does not.
                renamedLoginFields += field.at("name") != field["designation"] ? 1 : 0;
            }
        }
        EXPECT_EQ(designations, (std::set<std::string>{"username", "password"})) << title;
        loginsWithoutWebsite += row.at(3) == "" ? 1 : 0;
    }
    for (const char* type :
         {"webforms.WebForm", "securenotes.SecureNote", "wallet.financial.CreditCard",
          "identities.Identity", "wallet.computer.License", "system.folder.Regular"}) {
        EXPECT_TRUE(types.contains(type)) << type;
    }
    EXPECT_GE(renamedLoginFields, 4);
    EXPECT_GE(loginsWithoutWebsite, 1);
    EXPECT_GE(nonAsciiTitles, 3);
    EXPECT_GE(lowerCaseTitles, 2);
}

} // namespace
