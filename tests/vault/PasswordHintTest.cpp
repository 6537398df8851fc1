// The agile keychain's password hint (data/default/.password.hint) through the seam, and the
// attachments it has none of.

#include "agilekeychain/Vault.h"
#include "tests/support/TestVault.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Shared by both suites. The hint tests never unlock the vault, so its password and single item
// matter only to the attachment test.
const nlohmann::json kDescription = {
    {"password", "hinted"},
    {"iterations", 3},
    {"seed", 3},
    {"items", {{{"identifier", "A0000000000000000000000000000001"}, {"title", "Login"}}}}};

// Opens a new vault on each call and never unlocks it, so the result reflects the files as they
// are now and shows that the hint needs no password.
std::optional<std::string> hintOf(const testsupport::TestVault& vault) {
    return Vault::initWithPath(vault.path(), VaultReader::Host::LocalFolder)->passwordHint();
}

TEST(AgileKeychainHint, TheHintFileReadsWithoutItsLineBreakAndNoneWhenEmptyOrMissing) {
    struct Case {
        std::string contents;
        std::optional<std::string> expected;
    };
    // Only line breaks at the end go: "first line\nsecond line\r\n" loses its last two characters
    // but keeps the inner break, and "\n\n" has nothing left, which counts as no hint. A text of
    // exactly the maximum size is returned whole, while one byte more gives none rather than a
    // shortened hint.
    const Case cases[] = {
        {"demo", "demo"},
        {"the usual\n", "the usual"},
        {"first line\nsecond line\r\n", "first line\nsecond line"},
        {"\u00e9t\u00e9", "\u00e9t\u00e9"},
        {"", std::nullopt},
        {"\n\n", std::nullopt},
        {std::string(Vault::kMaxPasswordHintSize, 'h'),
         std::string(Vault::kMaxPasswordHintSize, 'h')},
        {std::string(Vault::kMaxPasswordHintSize + 1, 'h'), std::nullopt},
    };
    for (const Case& each : cases) {
        const testsupport::TestVault vault(kDescription);
        vault.writeFile(".password.hint", each.contents);
        EXPECT_EQ(hintOf(vault), each.expected) << each.contents.substr(0, 40);
    }
    const testsupport::TestVault none(kDescription);
    EXPECT_EQ(hintOf(none), std::nullopt);
}

TEST(AgileKeychainHint, ALinkOrAFolderInPlaceOfTheHintIsNotFollowed) {
    const testsupport::TestVault vault(kDescription);
    // The link's target exists and holds readable text, so an empty result cannot come from a
    // dangling link.
    const auto outside = vault.mainDirectory().parent_path().parent_path().parent_path() / "hint";
    {
        std::ofstream(outside) << "from outside";
    }
    std::filesystem::create_symlink(outside, vault.mainDirectory() / ".password.hint");
    EXPECT_EQ(hintOf(vault), std::nullopt);
    // Removes the link itself, not its target, which frees the name for the folder.
    std::filesystem::remove(vault.mainDirectory() / ".password.hint");
    std::filesystem::create_directory(vault.mainDirectory() / ".password.hint");
    EXPECT_EQ(hintOf(vault), std::nullopt);
}

TEST(AgileKeychainAttachments, AnItemHasNoneAndReadsNone) {
    const testsupport::TestVault vault(kDescription);
    const auto opened = Vault::initWithPath(vault.path(), VaultReader::Host::LocalFolder);
    ASSERT_TRUE(opened->unlock("hinted").has_value());
    ASSERT_TRUE(opened->loadItems().has_value());
    const auto items = opened->listedItems();
    ASSERT_EQ(items.size(), 1U);
    const auto listed = items.front()->listAttachments();
    // Having no attachments is a success with an empty list, not an error.
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(listed->empty());
    EXPECT_EQ(items.front()->readAttachment({"x", "x", 1, false}).error(),
              ItemReadError::Unreadable);
}

} // namespace
