#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class ListedItem;

// Puts the members of all the outline's categories in order at once: bytewise by title, equal
// titles in their present order (a stable sort), the members a category held before the added
// ones. No Qt: the outline controller hands it the categories' arrays of members.
//
// Comparing through the items themselves touches a cache line of a different heap block at every
// step, which for tens of thousands of items made the sort the slowest part of loading the
// outline; here the keys and the titles' copies lie together, and the items are read only while
// the keys are made. From 16384 members on, it works in parts at once (see Parallel).
class OutlineTitleSort {
public:
    using Member = std::shared_ptr<ListedItem>;
    using Members = std::vector<Member>;

    // `present` members that categories hold already (addPresent), then the members of `added`,
    // which stay in the caller's array until apply hands them to their categories.
    OutlineTitleSort(std::size_t present, const Members& added);
    ~OutlineTitleSort();
    OutlineTitleSort(const OutlineTitleSort&) = delete;
    OutlineTitleSort& operator=(const OutlineTitleSort&) = delete;

    // A member a category held, of the category numbered `category` (numbered from 0 up). All
    // of them come before the added ones.
    void addPresent(std::uint32_t category, Member member);
    // Every member of `added`, in its order, after the present ones. `numberOf(type)` numbers
    // the category of a type, making it if there is none yet; it is called on this thread, each
    // type once, in the order the types first appear.
    void addAdded(const std::function<std::uint32_t(std::string_view)>& numberOf);
    // Appends the members, sorted, to their categories, `categories[n]` being the one numbered n.
    // After addAdded.
    void apply(std::span<Members* const> categories);

private:
    class Work;
    std::unique_ptr<Work> m_work;
};
