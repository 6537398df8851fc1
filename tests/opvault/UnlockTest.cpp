// Unlocking: the password and nothing else opens the vault, the derivation reports its progress
// and stops when asked, also at a count that would otherwise run for hours.

#include "opvault/OpVaultReader.h"
#include "tests/opvault/OpVaultFolder.h"
#include "vault/KeyDerivationControl.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using json = nlohmann::json;
using opvault::OpVaultReader;

json vaultWith(std::uint64_t iterations) {
    return {{"password", "unlock me"},
            {"iterations", iterations},
            {"seed", 7},
            {"items", json::array({{{"title", "one"}}})}};
}

TEST(OpVaultUnlockTest, OnlyTheRightPasswordUnlocks) {
    const OpVaultFolder folder(vaultWith(3));
    auto reader = OpVaultReader::open(folder.path());
    ASSERT_TRUE(reader.has_value());
    for (const char* wrong : {"", "unlock", "unlock me ", "Unlock me"}) {
        EXPECT_EQ(reader->unlock(wrong, nullptr).error(), OpVaultReader::UnlockError::WrongPassword)
            << wrong;
        EXPECT_FALSE(reader->unlocked());
    }
    EXPECT_TRUE(reader->unlock("unlock me", nullptr).has_value());
    EXPECT_TRUE(reader->unlocked());
    // A wrong password after a right one locks again.
    EXPECT_FALSE(reader->unlock("nope", nullptr).has_value());
    EXPECT_FALSE(reader->unlocked());
}

TEST(OpVaultUnlockTest, UnicodePasswordsAreTheirUtf8Bytes) {
    json description = vaultWith(2);
    description["password"] = "p\u00e4ss \u4e2d\u6587 \U0001F511";
    const OpVaultFolder folder(description);
    auto reader = OpVaultReader::open(folder.path());
    ASSERT_TRUE(reader.has_value());
    EXPECT_TRUE(reader->unlock("p\u00e4ss \u4e2d\u6587 \U0001F511", nullptr).has_value());
    // The same text decomposed is another password.
    EXPECT_FALSE(reader->unlock("pa\u0308ss \u4e2d\u6587 \U0001F511", nullptr).has_value());
}

TEST(OpVaultUnlockTest, ReportsProgressUpToTheWholeCount) {
    const OpVaultFolder folder(vaultWith(10'000));
    auto reader = OpVaultReader::open(folder.path());
    ASSERT_TRUE(reader.has_value());
    KeyDerivationControl control;
    std::vector<std::uint64_t> done;
    control.progress = [&](std::uint64_t now, std::uint64_t total) {
        EXPECT_EQ(total, 10'000U);
        done.push_back(now);
    };
    ASSERT_TRUE(reader->unlock("unlock me", &control).has_value());
    ASSERT_GE(done.size(), 3U);
    EXPECT_TRUE(std::ranges::is_sorted(done));
    EXPECT_EQ(done.back(), 10'000U);
}

TEST(OpVaultUnlockTest, StopsWhenCancelledEvenAtAHugeCount) {
    const OpVaultFolder folder(vaultWith(5));
    // The profile names a count that would take hours; the control stops it at its first look.
    std::string profile = folder.read("profile.js");
    const auto at = profile.find("\"iterations\":5");
    ASSERT_NE(at, std::string::npos);
    profile.replace(at, 14, "\"iterations\":4294967295");
    folder.write("profile.js", profile);

    auto reader = OpVaultReader::open(folder.path());
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->profile().iterations, 4294967295U);
    KeyDerivationControl control;
    int looks = 0;
    control.progress = [&](std::uint64_t, std::uint64_t) {
        if (++looks == 2) {
            control.cancelled = true;
        }
    };
    EXPECT_EQ(reader->unlock("unlock me", &control).error(), OpVaultReader::UnlockError::Cancelled);
    EXPECT_EQ(looks, 2);
    EXPECT_FALSE(reader->unlocked());
}

} // namespace
