// Nothing inside the vault folder is read through a symbolic link: a link at any level below the
// folder, to a copy outside that would read fine, reads as a missing file. The folder itself, and
// the folders above it, may be links.
#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestVault.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace {

using testsupport::StdoutCapture;
using testsupport::TestVault;
namespace fs = std::filesystem;

constexpr const char* kPassword = "right password";

nlohmann::json description() {
    return {{"password", kPassword},
            {"iterations", 2},
            {"seed", 12},
            {"items", {{{"identifier", "MAIL"}, {"title", "Mail"}}}}};
}

// What a session makes of the vault at `path`: unlock, index, the item.
struct Outcome {
    std::string unlock;
    std::string index;
    std::string item;
};

Outcome openVault(const std::string& path) {
    StdoutCapture quiet;
    Outcome outcome;
    const auto vault = Vault::initWithPath(path, Vault::Host::Dropbox);
    const auto unlocked = vault->authenticate(kPassword);
    outcome.unlock =
        unlocked ? "unlocked"
        : std::holds_alternative<Vault::VaultError::AuthenticationError>(unlocked.error()) &&
                std::get<Vault::VaultError::AuthenticationError>(unlocked.error()) ==
                    Vault::VaultError::AuthenticationError::EncryptionKeyFileIsLink
            ? "EncryptionKeyFileIsLink"
            : "other";
    const auto loaded = vault->loadContents();
    outcome.index = loaded ? "loaded"
                    : loaded.error() == Vault::VaultError::LoadContentError::FileIsLink
                        ? "FileIsLink"
                        : "other";
    // The item as the index names it; made by hand when the index could not be read.
    auto item = !vault->items().empty()
                    ? vault->items()[0]
                    : *VaultItem::initWithVault(vault, nlohmann::json{"MAIL", "t", "Mail", ""});
    const auto info = item->info();
    outcome.item =
        info ? "decrypted"
        : std::holds_alternative<VaultItem::VaultItemError::LoadContentError>(info.error()) &&
                std::get<VaultItem::VaultItemError::LoadContentError>(info.error()) ==
                    VaultItem::VaultItemError::LoadContentError::FileIsLink
            ? "FileIsLink"
            : "other";
    return outcome;
}

// Moves `relative` (below the vault folder) outside the vault and puts a link to it in its place.
void replaceByLink(const TestVault& vault, const fs::path& relative) {
    const fs::path inside = fs::path(vault.path()) / relative;
    const fs::path outside =
        fs::path(vault.path()).parent_path() / ("outside-" + relative.filename().string());
    fs::rename(inside, outside);
    fs::create_symlink(outside, inside);
}

TEST(VaultLinks, TheVaultReadsWholeWithoutLinks) {
    const TestVault vault(description());
    const Outcome outcome = openVault(vault.path());
    EXPECT_EQ(outcome.unlock, "unlocked");
    EXPECT_EQ(outcome.index, "loaded");
    EXPECT_EQ(outcome.item, "decrypted");
}

TEST(VaultLinks, ALinkAtAnyLevelBelowTheFolderIsRefusedAsALink) {
    const struct {
        const char* linked;
        Outcome expected;
    } cases[] = {
        {"data/default/MAIL.1password", {"unlocked", "loaded", "FileIsLink"}},
        {"data/default/encryptionKeys.js", {"EncryptionKeyFileIsLink", "loaded", "other"}},
        {"data/default/contents.js", {"unlocked", "FileIsLink", "decrypted"}},
        {"data/default", {"EncryptionKeyFileIsLink", "FileIsLink", "FileIsLink"}},
        {"data", {"EncryptionKeyFileIsLink", "FileIsLink", "FileIsLink"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linked);
        const TestVault vault(description());
        replaceByLink(vault, c.linked);
        const Outcome outcome = openVault(vault.path());
        EXPECT_EQ(outcome.unlock, c.expected.unlock);
        EXPECT_EQ(outcome.index, c.expected.index);
        // A locked vault cannot decrypt: "other" (VaultLocked) once the file was read.
        EXPECT_EQ(outcome.item, c.expected.item);
    }
}

TEST(VaultLinks, TheFolderItselfAndTheFoldersAboveItMayBeLinks) {
    const TestVault vault(description());
    const fs::path folder(vault.path());
    const fs::path folderLink = folder.parent_path() / "linked.agilekeychain";
    fs::create_symlink(folder, folderLink);
    const Outcome throughFolder = openVault(folderLink.string());
    EXPECT_EQ(throughFolder.unlock, "unlocked");
    EXPECT_EQ(throughFolder.index, "loaded");
    EXPECT_EQ(throughFolder.item, "decrypted");

    const fs::path aboveLink = folder.parent_path().string() + "-above";
    fs::create_symlink(folder.parent_path(), aboveLink);
    const Outcome throughAbove = openVault((aboveLink / folder.filename()).string());
    EXPECT_EQ(throughAbove.unlock, "unlocked");
    EXPECT_EQ(throughAbove.item, "decrypted");
    fs::remove(aboveLink);

    // With a trailing separator the paths hold a doubled one; they still lie below the folder.
    const Outcome trailing = openVault(folderLink.string() + "/");
    EXPECT_EQ(trailing.unlock, "unlocked");
    EXPECT_EQ(trailing.item, "decrypted");
}

} // namespace
