/*
 * Each vault the fixture lists goes through two checks. The first runs from a refused password
 * through the unlock to the decryption of each item, then judges the outcome by the vault's state
 * and by the lines printed to standard output. The second hands the text of the index file to two
 * parsers and compares their rows. The index on disk serves both, for its row count in one and as
 * the input in the other.
 */
#include "agilekeychain/ItemIndexParser.h"
#include "agilekeychain/Vault.h"
#include "tests/support/RealVaultsTest.h"
#include "tests/support/StdoutCapture.h"
#include "vault/JsonParser.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Checks the vault code against vaults written by the real application (see ConformanceVaults).
namespace {

// A missing index does not pass as zero rows: json::parse throws on the empty text, and the test
// fails.
std::size_t indexRows(const Vault& vault) {
    std::ifstream in(vault.contentHubPath());
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str()).size();
}

class Conformance : public testsupport::RealVaultsTest {};

TEST_F(Conformance, RealVaultsUnlockListAndDecryptEveryItem) {
    for (const auto& listed : vaults()) {
        SCOPED_TRACE(listed.folder);
        const auto vault = Vault::initWithPath(listed.path.string(), 2);

        // Tried before the capture starts, so whatever it prints stays out of the line count
        // below.
        ASSERT_FALSE(vault->authenticate(listed.password + "-wrong"));
        ASSERT_FALSE(vault->unlocked());

        testsupport::StdoutCapture capture;
        const auto unlocked = vault->authenticate(listed.password);
        ASSERT_TRUE(vault->loadContents());
        // Bad items are gathered and reported after the capture ends, so one run names them all
        // and no per-item assertion message lands in the captured log.
        std::vector<std::string> failures;
        for (const auto& item : vault->items()) {
            const auto info = item->info();
            if (!info || !(*info)["decrypted"].is_object()) {
                failures.push_back(std::string(item->identifier()) + " (" +
                                   std::string(item->type()) + ")");
            }
        }
        const std::string log = capture.release();

        ASSERT_TRUE(unlocked);
        ASSERT_TRUE(vault->encryptionKey());
        EXPECT_EQ(vault->encryptionKey()->size(), 1024U);
        EXPECT_FALSE(vault->items().empty());
        EXPECT_EQ(vault->items().size(), indexRows(*vault)) << "every row is a sound item";
        EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);

        // Two lines for the unlock, one per item.
        std::istringstream lines(log);
        std::string line;
        std::size_t count = 0;
        const std::regex lengthLine(R"(encrypted length: \d+ decrypted length: \d+)");
        while (std::getline(lines, line)) {
            EXPECT_TRUE(std::regex_match(line, lengthLine)) << line;
            // 1024 is a multiple of the 16-byte block, so PKCS#7 adds a whole block: 1024 + 16 =
            // 1040.
            if (count < 2) {
                EXPECT_EQ(line, "encrypted length: 1040 decrypted length: 1024");
            }
            ++count;
        }
        // A vault of three items must give 2 + 3 = 5 lines; an item decrypted twice or not at all
        // changes the sum.
        EXPECT_EQ(count, 2 + vault->items().size());
    }
}

// The index reader against the nlohmann reader it replaced, on every real index: the same rows,
// and the same four strings of each.
TEST_F(Conformance, RealIndexesReadAsTheNlohmannReaderReadsThem) {
    for (const auto& listed : vaults()) {
        SCOPED_TRACE(listed.folder);
        const auto vault = Vault::initWithPath(listed.path.string(), 2);
        std::ifstream in(vault->contentHubPath());
        std::stringstream text;
        text << in.rdbuf();

        // A row without its four strings counts as an empty one.
        std::vector<std::vector<std::string>> expected;
        // The inner loop stops at the first member that is not a string: ["a", "b", 3, "d"] yields
        // two strings and so counts as empty, while a fifth member is ignored.
        ASSERT_TRUE(JsonParser::parseArrayElements(text.str(), [&](nlohmann::json&& row) {
            std::vector<std::string> strings;
            for (std::size_t index = 0;
                 index < 4 && row.is_array() && index < row.size() && row[index].is_string();
                 ++index) {
                strings.push_back(row[index].get<std::string>());
            }
            // The empty entry keeps the row's place, so both lists stay aligned index by index.
            expected.push_back(strings.size() == 4 ? strings : std::vector<std::string>{});
        }));
        std::vector<std::vector<std::string>> rows;
        ASSERT_TRUE(ItemIndexParser::parse(text.str(), [&](const ItemIndexParser::Row& row) {
            rows.push_back(row.fourStrings
                               ? std::vector<std::string>(row.strings.begin(), row.strings.end())
                               : std::vector<std::string>{});
        }));
        // Two empty lists would compare equal and prove nothing.
        EXPECT_FALSE(rows.empty());
        EXPECT_EQ(rows, expected);
    }
}

} // namespace
