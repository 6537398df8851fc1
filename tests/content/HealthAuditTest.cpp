// The health report's parts: zxcvbn's score and wording, the binary search of a sorted SHA-1
// list made here, and the findings for items with known weak, reused, old, http and one-time
// password traits.
#include "content/HealthAudit.h"

#include "content/BreachedPasswordFile.h"
#include "content/PasswordStrength.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

// An empty file with a unique name, removed when the object goes. It can't be copied, since two
// owners would remove the same path.
class TempFile {
public:
    TempFile() {
        // `mkstemp` writes the chosen name over the six X's, so it needs a writable string, and
        // the path is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "breachXXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        ::close(fd);
        m_path = pattern;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { std::filesystem::remove(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Scores run from 0 to 4. "qwerty123" is only required to be weak, and the entropies are compared
// with each other, so small changes in the estimate don't break the test.
TEST(PasswordStrengthTest, ScoresFollowTheGuessesNeeded) {
    EXPECT_EQ(PasswordStrength::of("password").score, 0);
    EXPECT_TRUE(PasswordStrength::of("password").isWeak());
    EXPECT_TRUE(PasswordStrength::of("qwerty123").isWeak());
    const PasswordStrength strong = PasswordStrength::of("vT8#qLw2!zR9@mKe5$pX");
    EXPECT_EQ(strong.score, 4);
    EXPECT_FALSE(strong.isWeak());
    EXPECT_GT(strong.entropyBits, PasswordStrength::of("password").entropyBits);
    EXPECT_EQ(PasswordStrength::of("").score, 0);
}

TEST(PasswordStrengthTest, CrackTimeInWords) {
    // Larger units are rounded: 100 days are about 3.3 months and give "3 months", 5e8 seconds are
    // about 15.8 years and give "16 years". 1e12 seconds, some 31,700 years, no longer get a
    // number.
    const std::pair<double, const char*> cases[] = {
        {0.2, "less than a second"}, {1, "1 second"},   {45, "45 seconds"},
        {120, "2 minutes"},          {3600, "1 hour"},  {3 * 86400, "3 days"},
        {100 * 86400, "3 months"},   {5e8, "16 years"}, {1e12, "centuries"},
    };
    for (const auto& [seconds, words] : cases) {
        EXPECT_EQ(PasswordStrength::crackTimeWords(seconds), words) << seconds;
    }
}

// A list like the public one: sorted upper-case SHA-1 hashes of passwords, then of random
// filler, each with a count.
struct HashList {
    std::vector<std::pair<std::string, std::uint64_t>> lines;

    void write(const std::string& path, const char* lineEnd) const {
        // Binary mode writes `lineEnd` exactly as given.
        std::ofstream out(path, std::ios::binary);
        for (const auto& [hash, count] : lines) {
            out << hash << ':' << count << lineEnd;
        }
    }
};

// The passwords get the counts 1000, 2000 and so on in the order given, the filler 1 to 100, so a
// password's count shows which line was found even after sorting.
HashList hashList(const std::vector<std::string>& passwords, int filler) {
    HashList list;
    std::uint64_t count = 1;
    for (const std::string& password : passwords) {
        list.lines.emplace_back(BreachedPasswordFile::sha1Hex(password), count++ * 1000);
    }
    // The fixed seed gives the same filler on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int index = 0; index < filler; ++index) {
        list.lines.emplace_back(BreachedPasswordFile::sha1Hex("filler" + std::to_string(random())),
                                random() % 100 + 1);
    }
    // Pairs sort by their first part, the hash; the binary search depends on this order.
    std::ranges::sort(list.lines);
    return list;
}

TEST(BreachedPasswordFileTest, FindsEveryListedHashAndNoOther) {
    const std::vector<std::string> passwords = {"password1", "letmein", "hunter2", "dragon"};
    const HashList list = hashList(passwords, 20000);
    // CRLF makes each line a byte longer and puts a carriage return after the count, neither of
    // which may disturb finding a line or reading its number.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CRLF" : "LF");
        TempFile file;
        list.write(file.path(), lineEnd);
        auto opened = BreachedPasswordFile::open(file.path());
        ASSERT_TRUE(opened.has_value());
        for (std::size_t index = 0; index < passwords.size(); ++index) {
            // "password1" was given first and has 1000, "dragon" fourth and has 4000.
            EXPECT_EQ(opened->timesSeen(passwords[index]), (index + 1) * 1000) << passwords[index];
        }
        // The first, last and a spread of lines, each by its hash.
        for (std::size_t index = 0; index < list.lines.size(); index += 997) {
            EXPECT_EQ(opened->timesSeenHash(list.lines[index].first), list.lines[index].second);
        }
        // Steps of 997 over 20,004 lines end at index 19,940, so the last line needs a check of
        // its own.
        EXPECT_EQ(opened->timesSeenHash(list.lines.back().first), list.lines.back().second);
        EXPECT_EQ(opened->timesSeen("not-in-the-list-9f2"), 0u);
        EXPECT_EQ(opened->timesSeenHash(std::string(40, '0')), 0u) << "before the first";
        EXPECT_EQ(opened->timesSeenHash(std::string(40, 'F')), 0u) << "after the last";
    }
}

TEST(BreachedPasswordFileTest, ASkewedListIsSearchedAsWell) {
    // Hashes bunched at the low end, with a few at the top: the guesses from the ends' hashes
    // miss badly, and the halvings between them still find every line.
    HashList list = hashList({}, 20000);
    for (auto& [hash, count] : list.lines) {
        // The first 10 of 40 digits become zeros, so 20,000 hashes crowd into a tiny part of the
        // range; the other 30 digits still tell them apart.
        hash.replace(0, 10, "0000000000");
    }
    for (const char* top : {"FFFFFFFFFF", "FFFFFFFFFE", "F0000000000"}) {
        // Filled up with ones to 40 digits whatever the prefix's length; the third has 11 digits
        // and gets 29 ones.
        list.lines.emplace_back(std::string(top) + std::string(40 - std::strlen(top), '1'), 9);
    }
    // The new prefixes upset the order, so the list is sorted again before it is written.
    std::ranges::sort(list.lines);
    TempFile file;
    list.write(file.path(), "\n");
    auto opened = BreachedPasswordFile::open(file.path());
    ASSERT_TRUE(opened.has_value());
    for (std::size_t index = 0; index < list.lines.size(); index += 331) {
        EXPECT_EQ(opened->timesSeenHash(list.lines[index].first), list.lines[index].second);
    }
    // The three high hashes sort to the end, and the steps of 331 could pass them by.
    for (std::size_t index = list.lines.size() - 3; index < list.lines.size(); ++index) {
        EXPECT_EQ(opened->timesSeenHash(list.lines[index].first), 9u);
    }
    // Two misses in the wide gap: one just above the crowded low hashes, the other about halfway
    // up the range.
    EXPECT_EQ(opened->timesSeenHash("0000000000" + std::string(30, 'F')), 0u);
    EXPECT_EQ(opened->timesSeenHash("8" + std::string(39, '0')), 0u);
}

TEST(BreachedPasswordFileTest, SmallAndUnusableFiles) {
    TempFile one;
    // The unnamed stream is destroyed at the end of the statement, which writes the file out
    // before it is opened below.
    std::ofstream(one.path()) << BreachedPasswordFile::sha1Hex("abc") << ":3";
    auto single = BreachedPasswordFile::open(one.path());
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->timesSeen("abc"), 3u) << "the last line needs no line break";
    EXPECT_EQ(single->timesSeen("abd"), 0u);

    TempFile text;
    std::ofstream(text.path()) << "these are not hashes\n";
    // Text without hashes and an empty file give the same error; a missing file and a directory
    // have errors of their own.
    EXPECT_EQ(BreachedPasswordFile::open(text.path()).error(),
              BreachedPasswordFile::Error::NotAHashList);
    TempFile empty;
    EXPECT_EQ(BreachedPasswordFile::open(empty.path()).error(),
              BreachedPasswordFile::Error::NotAHashList);
    EXPECT_EQ(BreachedPasswordFile::open("/nonexistent/list.txt").error(),
              BreachedPasswordFile::Error::CannotOpen);
    EXPECT_EQ(BreachedPasswordFile::open(std::filesystem::temp_directory_path()).error(),
              BreachedPasswordFile::Error::NotARegularFile);
    EXPECT_EQ(BreachedPasswordFile::sha1Hex("abc"), "A98DD75BD4EA27CA8DCDFD604F907E06161E6CFE")
        << "FIPS 180's example";
}

// A web login's payload: the designations mark which field is the username and which the password,
// and the one address stands in the list of URLs.
nlohmann::json login(const std::string& password, const std::string& url) {
    return {{"fields",
             {{{"name", "username"}, {"value", "sam"}, {"designation", "username"}},
              {{"name", "password"}, {"value", password}, {"designation", "password"}}}},
            {"URLs", {{{"url", url}}}}};
}

TEST(HealthAuditTest, FindsWeakReusedOldHttpAndOneTimePasswords) {
    // A fixed present keeps the ages the same whenever the test runs; `recently` is one day
    // earlier.
    constexpr std::int64_t now = 1800000000;
    constexpr std::int64_t recently = now - 86400;
    const std::string strong = "vT8#qLw2!zR9@mKe5$pX";
    struct Case {
        const char* title;
        nlohmann::json payload;
        std::int64_t updatedAt;
        const char* type = "webforms.WebForm";
    };
    // The item was edited yesterday, but its history says the former password was replaced four
    // years ago, and that is the age that counts.
    nlohmann::json withHistory = login("Qm7!vR2#kZ9@wLp4", "https://a.example.com");
    withHistory["passwordHistory"] = {{{"value", "older"}, {"time", now - 4 * 365 * 86400}}};
    nlohmann::json withCode = login("Xb3$nT8!qW5#eRy1", "https://b.example.com");
    // The one-time password sits in a section's field, as an otpauth address, and not among the
    // login's own fields.
    withCode["sections"] = {{{"title", ""},
                             {"fields",
                              {{{"k", "concealed"},
                                {"n", "TOTP_1"},
                                {"v", "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV"}}}}}};
    // Apart from the trait its title names, an item is unremarkable: other passwords are strong
    // and unshared, other addresses https. The `strong` password is used three times, by the two
    // shared logins and by NAS.
    const Case cases[] = {
        {"Weak", login("password1", "https://w.example.com"), recently},
        {"Shared one", login(strong, "https://s1.example.com"), recently},
        {"Shared two", login(strong, "https://s2.example.com"), recently},
        {"Old", login("Lp0(wE7*uY4&tR2^", "https://o.example.com"), now - 4 * 365 * 86400},
        {"History", withHistory, recently},
        {"Plain http", login("Hj6%gF3@dS1!aQ9#", "http://plain.example.com"), recently},
        {"Code", withCode, recently},
        {"NAS", {{"password", strong}}, recently, "passwords.Password"},
    };
    std::vector<HealthAudit::Entry> entries;
    for (const Case& c : cases) {
        ItemListing listing;
        listing.type = c.type;
        listing.title = c.title;
        ASSERT_TRUE(HealthAudit::isAudited(listing.type));
        // A created time of 0 leaves the updated time and the history to decide the password's
        // age.
        HealthAudit::Item item = HealthAudit::item(listing, c.title, c.payload, 0, c.updatedAt);
        entries.push_back(HealthAudit::assess(item, now, nullptr));
        // Assessing an item also wipes its password; an emptied string and one overwritten with
        // NUL bytes are both accepted.
        EXPECT_TRUE(item.password.empty() ||
                    item.password.find_first_not_of('\0') == std::string::npos)
            << "the password is wiped";
    }
    EXPECT_FALSE(HealthAudit::isAudited("securenotes.SecureNote"));
    const HealthAudit::Report report = HealthAudit::report(std::move(entries), false);
    std::map<std::string, const HealthAudit::Entry*> byTitle;
    for (const auto& entry : report.entries) {
        // The pointers lead into `report.entries`, so the report must stay alive and unchanged
        // while the map is used.
        byTitle[entry.title] = &entry;
    }
    EXPECT_TRUE(byTitle.at("Weak")->weak);
    EXPECT_FALSE(byTitle.at("Shared one")->weak);
    // An item counts itself among those sharing its password; groups are numbered from 1.
    EXPECT_EQ(byTitle.at("Shared one")->sharedBy, 3) << "two logins and the password item";
    EXPECT_EQ(byTitle.at("NAS")->reuseGroup, byTitle.at("Shared two")->reuseGroup);
    EXPECT_EQ(byTitle.at("Shared one")->reuseGroup, 1);
    EXPECT_FALSE(byTitle.at("Weak")->reused());
    EXPECT_TRUE(byTitle.at("Old")->old);
    EXPECT_TRUE(byTitle.at("History")->old)
        << "edited yesterday, but its password replaced the last one four years ago";
    EXPECT_FALSE(byTitle.at("Weak")->old);
    EXPECT_EQ(byTitle.at("Plain http")->insecureWebsites,
              std::vector<std::string>{"http://plain.example.com"});
    EXPECT_TRUE(byTitle.at("Code")->hasOneTimePassword);
    EXPECT_FALSE(byTitle.at("NAS")->isLogin);
    EXPECT_EQ(report.weakCount(), 1);
    // Reused counts the items, three here, while the group count has them as one.
    EXPECT_EQ(report.reusedCount(), 3);
    EXPECT_EQ(report.reuseGroupCount(), 1);
    // "Old" by its updated time and "History" by its last replacement.
    EXPECT_EQ(report.oldCount(), 2);
    EXPECT_EQ(report.insecureCount(), 1);
    EXPECT_EQ(report.withOneTimePasswordCount(), 1);
    // Seven of the eight items are logins and one of them has a code; NAS is no login and isn't
    // counted.
    EXPECT_EQ(report.loginsWithoutOneTimePasswordCount(), 6);
    // The entries were handed over with "Weak" first, so the order by title is the report's own
    // work.
    EXPECT_TRUE(std::ranges::is_sorted(report.entries, {}, &HealthAudit::Entry::title));
}

TEST(HealthAuditTest, TheOldestHistoryDoesNotHideAPasswordThatChangedSince) {
    nlohmann::json payload = login("Qm7!vR2#kZ9@wLp4", "https://a.example.com");
    // A history entry's time is when that value was replaced. The later of the two, 5000, is when
    // the present password came in; taking 1000 would make it look older than it is.
    payload["passwordHistory"] = {{{"value", "a"}, {"time", 1000}},
                                  {{"value", "b"}, {"time", 5000}}};
    ItemListing listing;
    listing.type = "webforms.WebForm";
    HealthAudit::Item item = HealthAudit::item(listing, "x", payload, 10, 9000);
    EXPECT_EQ(item.passwordChanged, 5000) << "the latest replacement, not the item's times";
    // Without a history the updated time, 9000, is used; when that is 0, as in the next case, the
    // created time 10 takes its place.
    item = HealthAudit::item(listing, "x", login("p", "https://x"), 10, 9000);
    EXPECT_EQ(item.passwordChanged, 9000);
    item = HealthAudit::item(listing, "x", login("p", "https://x"), 10, 0);
    EXPECT_EQ(item.passwordChanged, 10);
}

} // namespace
