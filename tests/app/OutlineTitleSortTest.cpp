#include "app/OutlineTitleSort.h"

#include "agilekeychain/VaultItem.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// An item with a type and a title, and its place in the input for the stability check.
class TitledItem : public VaultItem {
public:
    TitledItem(std::string type, std::string title, std::size_t at)
        : VaultItem(Token(), {}, "ITEM" + std::to_string(at), std::move(type), std::move(title),
                    ""),
          place(at) {}
    std::size_t place;
};

using Members = OutlineTitleSort::Members;

std::size_t placeOf(const OutlineTitleSort::Member& member) {
    return static_cast<const TitledItem&>(*member).place;
}

// Sorts `present` (already in categories by type) with `added` as the outline does, and compares
// every category with std::stable_sort by the title's bytes of its present members, then its
// added ones.
void expectAsStableSort(const std::map<std::string, Members>& present, const Members& added) {
    std::map<std::string, Members> sorted;
    std::map<std::string, Members> expected;
    std::size_t presentCount = 0;
    for (const auto& [type, members] : present) {
        presentCount += members.size();
    }
    OutlineTitleSort sort(presentCount, added);
    std::vector<std::string> numbered;
    for (const auto& [type, members] : present) {
        numbered.push_back(type);
        for (const auto& member : members) {
            sort.addPresent(static_cast<std::uint32_t>(numbered.size() - 1), member);
            expected[type].push_back(member);
        }
    }
    for (const auto& member : added) {
        expected[std::string(member->type())].push_back(member);
    }
    sort.addAdded([&numbered](std::string_view type) {
        const auto found = std::ranges::find(numbered, type);
        if (found != numbered.end()) {
            return static_cast<std::uint32_t>(found - numbered.begin());
        }
        numbered.emplace_back(type);
        return static_cast<std::uint32_t>(numbered.size() - 1);
    });
    std::vector<Members*> categories;
    for (const std::string& type : numbered) {
        categories.push_back(&sorted[type]);
    }
    sort.apply(categories);

    for (auto& [type, members] : expected) {
        std::ranges::stable_sort(
            members, [](const auto& a, const auto& b) { return a->title() < b->title(); });
        std::vector<std::size_t> want;
        std::vector<std::size_t> got;
        for (const auto& member : members) {
            want.push_back(placeOf(member));
        }
        for (const auto& member : sorted[type]) {
            got.push_back(placeOf(member));
        }
        EXPECT_EQ(got, want) << type;
    }
    EXPECT_EQ(sorted.size(), expected.size());
}

// Titles that meet the sort's edges: the seven bytes of the first key and the eight of each
// further step, ties, zero bytes against a shorter title, bytes above 0x7F, the empty title.
const std::vector<std::string>& trickyTitles() {
    static const std::vector<std::string> titles = {
        "",
        "a",
        std::string("a\0", 2),
        std::string("a\0b", 3),
        "A",
        "abcdefg",
        "abcdefg",
        "abcdefgh",
        "abcdefg\x80",
        "abcdefgabcdefgh",
        "abcdefgabcdefgh",
        "abcdefgabcdefghi",
        "abcdefgabcdefgha",
        "abcdefgabcdefg",
        "\xc3\x98rsted",
        "Zebra",
        "zebra",
        "\xff",
        "\x7f",
        "Bank of the North, current account",
        "Bank of the North, current account",
        "Bank of the North, current accounts",
        "Bank of the North, savings account",
    };
    return titles;
}

TEST(OutlineTitleSort, TrickyTitlesOrderAsAStableSortOfTheirBytes) {
    const auto& titles = trickyTitles();
    Members added;
    std::map<std::string, Members> present;
    std::size_t place = 0;
    for (const std::string& title : titles) {
        // Each title in two categories, some of them held before.
        present["securenotes.SecureNote"].push_back(
            std::make_shared<TitledItem>("securenotes.SecureNote", title, place++));
        added.push_back(std::make_shared<TitledItem>("securenotes.SecureNote", title, place++));
        added.push_back(std::make_shared<TitledItem>("webforms.WebForm", title, place++));
    }
    std::ranges::reverse(added);
    expectAsStableSort(present, added);
    expectAsStableSort({}, {});
}

TEST(OutlineTitleSort, ALargeOutlineSortedInPartsOrdersAsAStableSort) {
    // Past the size from which the sort works in parts; few letters, so many long ties.
    std::mt19937 random(7);
    const std::string letters = "ab \xc3";
    Members added;
    for (std::size_t place = 0; place < 40000; ++place) {
        std::string title;
        const std::size_t length = random() % 20;
        for (std::size_t index = 0; index < length; ++index) {
            title += letters[random() % letters.size()];
        }
        added.push_back(std::make_shared<TitledItem>(
            place % 3 == 0 ? "webforms.WebForm" : "type" + std::to_string(random() % 5), title,
            place));
    }
    expectAsStableSort({}, added);
}

} // namespace
