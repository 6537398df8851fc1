#include "app/VaultOutlineViewController.h"

#include "app/VaultViewController.h"
#include "toolkit/BidiControlMarks.h"
#include "toolkit/OutlineView.h"
#include "vault/Parallel.h"
#include "vault/VaultItem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <QTimer>

namespace {

constexpr std::chrono::milliseconds foldDelay{200};

using ItemSlot = std::shared_ptr<VaultItem>;

// One member while the members are sorted: its title's first seven bytes as a number that
// orders as the bytes do (zero-padded), with its category's number in the top byte once the
// sort begins; the eight bytes after those likewise, for the first step among ties; the title
// itself in a buffer of all the titles, the member's place before the sort, and its category's
// number.
struct SortKey {
    std::uint64_t key;
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t position;
    std::uint32_t category;
};

constexpr std::size_t kKeyBytes = 7;
// From this many members on, the sort works in parts at once (see Parallel).
constexpr std::size_t kParallelKeys = 16384;
constexpr std::size_t kCategoryShift = 8 * kKeyBytes;
constexpr std::size_t kRadixCategories = 256;

// The buffer of all titles ends in this many zero bytes, so that eight bytes can be read from
// any place in a title at once.
constexpr std::size_t kTitlesTail = sizeof(std::uint64_t);

// Eight bytes of the title of `key`, from `from`, as a big-endian number, zero past its end. One
// load of eight bytes, the bytes after the title masked off: the titles are read this way at every
// step of the sort, and a copy of a varying length costs a call.
std::uint64_t titleWord(std::string_view all, const SortKey& key, std::size_t from) {
    if (key.length <= from) {
        return 0;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, all.data() + key.offset + from, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        word = std::byteswap(word);
    }
    const std::size_t left = key.length - from;
    if (left < sizeof word) {
        word &= ~(~std::uint64_t{0} >> (8 * left));
    }
    return word;
}

// The first seven bytes of `title` as a number that orders as they do, zero-padded: the highest
// byte is left for the category. Taken as the title is added, while its bytes are at hand.
std::uint64_t leadingBytes(std::string_view title) {
    std::uint64_t word = 0;
    if (title.size() >= sizeof word) {
        std::memcpy(&word, title.data(), sizeof word);
        if constexpr (std::endian::native == std::endian::little) {
            word = std::byteswap(word);
        }
    } else {
        for (std::size_t at = 0; at < title.size(); ++at) {
            word |= std::uint64_t{static_cast<unsigned char>(title[at])} << (56 - 8 * at);
        }
    }
    return word >> 8;
}

// Between two members whose titles tie, zero-padded, on their first `from` bytes: the bytes
// after those, then the length. A title of `from` bytes or fewer is then a beginning of the
// other, and the shorter orders first.
bool restBefore(std::string_view all, const SortKey& a, const SortKey& b, std::size_t from) {
    if (a.length > from && b.length > from) {
        const int order = std::memcmp(all.data() + a.offset + from, all.data() + b.offset + from,
                                      std::min(a.length, b.length) - from);
        if (order != 0) {
            return order < 0;
        }
    }
    return a.length < b.length;
}

// Leaves the keys it makes unwritten: the arrays of keys are made to their size at once and then
// written whole, in parts at once (see Parallel); zeroing them first would be a pass of its own
// over fresh memory, on one thread.
template <typename T> struct UnwrittenAllocator : std::allocator<T> {
    UnwrittenAllocator() = default;
    template <typename U> UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};
using Keys = std::vector<SortKey, UnwrittenAllocator<SortKey>>;
using KeyIterator = Keys::iterator;

// A stable sort by the key alone, a byte at a time from the lowest (LSD radix sort), with
// `scratch` as room for a copy. A comparison sort of a hundred thousand keys took longer than
// reading all the items; this takes a few passes over the keys, and a byte that all keys share
// costs no pass.
void radixSort(std::span<SortKey> keys, Keys& scratch) {
    constexpr std::size_t kBytes = sizeof(std::uint64_t);
    std::array<std::array<std::size_t, 256>, kBytes> counts{};
    for (const SortKey& key : keys) {
        for (std::size_t byte = 0; byte < kBytes; ++byte) {
            ++counts[byte][(key.key >> (8 * byte)) & 0xFFU];
        }
    }
    if (scratch.size() < keys.size()) {
        scratch.resize(keys.size());
    }
    SortKey* from = keys.data();
    SortKey* to = scratch.data();
    for (std::size_t byte = 0; byte < kBytes; ++byte) {
        auto& count = counts[byte];
        if (std::ranges::find(count, keys.size()) != count.end()) {
            continue;
        }
        std::size_t start = 0;
        for (auto& slot : count) {
            start += std::exchange(slot, start);
        }
        for (const SortKey* key = from; key != from + keys.size(); ++key) {
            to[count[(key->key >> (8 * byte)) & 0xFFU]++] = *key;
        }
        std::swap(from, to);
    }
    if (from != keys.data()) {
        std::copy(from, from + keys.size(), keys.data());
    }
}

// Puts in order a run of members of one category whose titles tie on their first `from` bytes,
// the run in its place order: eight bytes further at a time, each step a sort of numbers, so
// that long shared beginnings cost no byte-by-byte comparison. Past a few steps (a title far
// longer than any real one) the rest of the titles are compared at once.
void sortTies(std::string_view all, KeyIterator begin, KeyIterator end, std::size_t from,
              Keys& scratch) {
    constexpr std::size_t kWordBytes = 64;
    if (from >= kKeyBytes + kWordBytes) {
        std::stable_sort(begin, end, [all, from](const SortKey& a, const SortKey& b) {
            return restBefore(all, a, b, from);
        });
        return;
    }
    // The titles of a run lie far apart in the buffer: asking for them a few keys ahead lets the
    // waits for memory overlap.
    constexpr std::ptrdiff_t kAhead = 8;
    for (auto key = begin; key != end; ++key) {
        if (end - key > kAhead) {
            __builtin_prefetch(all.data() + (key + kAhead)->offset + from);
        }
        key->key = titleWord(all, *key, from);
    }
    // Equal titles, the most common ties, stand in place order already. A run stands in place
    // order, so a stable sort by the key alone puts it in order; a long one by radix.
    const auto before = [](const SortKey& a, const SortKey& b) {
        return std::tie(a.key, a.position) < std::tie(b.key, b.position);
    };
    constexpr std::ptrdiff_t kRadixRun = 256;
    if (!std::is_sorted(begin, end, before)) {
        if (end - begin >= kRadixRun) {
            radixSort(std::span(begin, end), scratch);
        } else {
            std::sort(begin, end, before);
        }
    }
    const std::size_t next = from + sizeof(std::uint64_t);
    for (auto run = begin; run != end;) {
        std::uint32_t longest = run->length;
        auto runEnd = run + 1;
        for (; runEnd != end && runEnd->key == run->key; ++runEnd) {
            longest = std::max(longest, runEnd->length);
        }
        if (runEnd - run > 1) {
            if (longest > next) {
                sortTies(all, run, runEnd, next, scratch);
            } else {
                std::sort(run, runEnd, [](const SortKey& a, const SortKey& b) {
                    return std::tie(a.length, a.position) < std::tie(b.length, b.position);
                });
            }
        }
        run = runEnd;
    }
}

// An item and the strings it views lie apart (a loaded vault's items in its storage's blocks,
// their strings in the index text, 15 MB for 100,000 rows): read one after the other, every item
// waits for memory two or three times. Asking for them a few items ahead lets the waits overlap:
// first the item, then, once it has arrived, the strings it points to.
void prefetchAhead(const std::vector<ItemSlot>& items, std::size_t index) {
    constexpr std::size_t kAhead = 16;
    if (index + 2 * kAhead < items.size()) {
        __builtin_prefetch(items[index + 2 * kAhead].get());
    }
    if (index + kAhead < items.size()) {
        const VaultItem& next = *items[index + kAhead];
        __builtin_prefetch(next.type().data());
        __builtin_prefetch(next.title().data());
    }
}

// Puts the members of all categories in order at once: bytewise by title, equal titles in their
// present order (a stable sort). Comparing through the items themselves touches a cache line of
// a different heap block at every step, which for tens of thousands of items made the sort the
// slowest part of loading the outline; here the keys and the titles' copies lie together, and
// the items are read only while the keys are made. One array of keys for every
// category, made to its size at once, instead of a growing array and a sort per category. The
// members to add stay in the caller's array until they are handed to their categories.
class TitleSort {
public:
    // `present` members that categories hold already, then the members of `added`.
    TitleSort(std::size_t present, const std::vector<ItemSlot>& added) : m_added(added) {
        const std::size_t members = present + added.size();
        m_keys.reserve(members);
        m_present.reserve(present);
    }

    // A member a category held, of the category numbered `category` (numbered from 0 up). All
    // of them come before the added ones.
    void addPresent(std::uint32_t category, ItemSlot member) {
        addKey(category, member->title());
        m_present.push_back(std::move(member));
    }
    // Every member of `added`, in its order, after the present ones. `numberOf(type)` numbers
    // the category of a type, making it if there is none yet; it is called on this thread, each
    // type once, in the order the types first appear. For a large vault in parts at once (see
    // Parallel): each part first notes the types of its members and the length of their titles,
    // then, once every type has its number, writes its members' keys and titles in its own place.
    template <typename NumberOf> void addAdded(const NumberOf& numberOf) {
        const std::size_t count = m_added.size();
        const std::size_t parts = count >= kParallelKeys ? Parallel::parts() : 1;
        const auto partBegin = [count, parts](std::size_t part) {
            return count * part / parts;
        };
        struct PartTypes {
            std::vector<std::string_view> types;
            std::vector<std::uint32_t> numbers;
            std::size_t titleBytes = 0;
        };
        std::vector<PartTypes> found(parts);
        std::vector<std::uint32_t, UnwrittenAllocator<std::uint32_t>> localNumbers(count);
        Parallel::run(parts, [&](std::size_t part) {
            PartTypes& types = found[part];
            std::string_view current;
            std::uint32_t currentNumber = 0;
            for (std::size_t index = partBegin(part); index < partBegin(part + 1); ++index) {
                prefetchAhead(m_added, index);
                const VaultItem& item = *m_added[index];
                const std::string_view type = item.type();
                // A vault's rows come in no order of type, but most vaults hold few types.
                if (types.types.empty() || type != current) {
                    const auto known = std::ranges::find(types.types, type);
                    currentNumber = static_cast<std::uint32_t>(known - types.types.begin());
                    if (known == types.types.end()) {
                        types.types.push_back(type);
                    }
                    current = types.types[currentNumber];
                }
                localNumbers[index] = currentNumber;
                types.titleBytes += item.title().size();
            }
        });
        std::vector<std::size_t> titleStarts(parts);
        std::size_t titleBytes = m_titles.size();
        for (std::size_t part = 0; part < parts; ++part) {
            for (const std::string_view type : found[part].types) {
                found[part].numbers.push_back(numberOf(type));
            }
            titleStarts[part] = titleBytes;
            titleBytes += found[part].titleBytes;
        }
        const std::size_t present = m_keys.size();
        m_keys.resize(present + count);
        // Room for the titles, each part's written below by that part, then zeros for titleWord.
        // The parts run after resize_and_overwrite, whose operation must not throw.
        m_titles.resize_and_overwrite(titleBytes + kTitlesTail,
                                      [titleBytes](char* titles, std::size_t size) {
                                          std::memset(titles + titleBytes, 0, kTitlesTail);
                                          return size;
                                      });
        char* titles = m_titles.data();
        Parallel::run(parts, [&](std::size_t part) {
            std::size_t offset = titleStarts[part];
            for (std::size_t index = partBegin(part); index < partBegin(part + 1); ++index) {
                const std::string_view title = m_added[index]->title();
                m_keys[present + index] = {leadingBytes(title), static_cast<std::uint32_t>(offset),
                                           static_cast<std::uint32_t>(title.size()),
                                           static_cast<std::uint32_t>(present + index),
                                           found[part].numbers[localNumbers[index]]};
                if (!title.empty()) {
                    std::memcpy(titles + offset, title.data(), title.size());
                }
                offset += title.size();
            }
        });
    }

    // Appends the members, sorted, to their categories, `categories[n]` being the one numbered n.
    // After addAdded.
    template <typename Category> void apply(const std::vector<Category*>& categories) {
        const std::string_view all = m_titles;
        // The room the radix sorts copy the keys into.
        Keys scratch;
        // First by category and the titles' first bytes, ties left in their place; then each run
        // of ties by the rest of its titles. More categories than the top byte holds happen only
        // in a damaged vault: a comparison sort then.
        if (categories.size() <= kRadixCategories) {
            for (SortKey& key : m_keys) {
                key.key |= std::uint64_t{key.category} << kCategoryShift;
            }
            radixSort(m_keys, scratch);
        } else {
            std::ranges::sort(m_keys, [](const SortKey& a, const SortKey& b) {
                return std::tie(a.category, a.key, a.position) <
                       std::tie(b.category, b.key, b.position);
            });
        }
        // The runs of ties, for a large outline in parts at once (see Parallel): each part a range
        // of keys that ends between two runs.
        const std::vector<std::size_t> bounds =
            partBounds(m_keys.size() >= kParallelKeys ? Parallel::parts() : 1);
        const std::size_t parts = bounds.size() - 1;
        Parallel::run(parts, [&](std::size_t part) {
            Keys partScratch;
            sortRuns(all, m_keys.begin() + static_cast<std::ptrdiff_t>(bounds[part]),
                     m_keys.begin() + static_cast<std::ptrdiff_t>(bounds[part + 1]),
                     part == 0 ? scratch : partScratch);
        });
        std::vector<std::size_t> counts(categories.size(), 0);
        for (const SortKey& key : m_keys) {
            ++counts[key.category];
        }
        for (std::size_t index = 0; index < categories.size(); ++index) {
            categories[index]->items().reserve(counts[index]);
        }
        // On this thread alone: every member shares the ownership of one storage (a loaded
        // vault's), whose count of owners parts at once would fight over. The members are taken
        // in sorted order, from all over their array: asking for each a few keys ahead lets the
        // waits for memory overlap.
        constexpr std::size_t kAhead = 16;
        for (std::size_t index = 0; index < m_keys.size(); ++index) {
            if (index + kAhead < m_keys.size()) {
                __builtin_prefetch(&member(m_keys[index + kAhead].position));
            }
            const SortKey& key = m_keys[index];
            auto& members = categories[key.category]->items();
            if (key.position < m_present.size()) {
                members.push_back(std::move(m_present[key.position]));
            } else {
                members.push_back(member(key.position));
            }
        }
    }

private:
    static bool sameRun(const SortKey& a, const SortKey& b) {
        return a.category == b.category && a.key == b.key;
    }
    // Puts each run of ties among [begin, end) in order.
    static void sortRuns(std::string_view all, KeyIterator begin, KeyIterator end, Keys& scratch) {
        for (auto run = begin; run != end;) {
            const auto runEnd = std::find_if_not(
                run + 1, end, [&run](const SortKey& key) { return sameRun(key, *run); });
            if (runEnd - run > 1) {
                sortTies(all, run, runEnd, kKeyBytes, scratch);
            }
            run = runEnd;
        }
    }
    // The bounds of `parts` ranges of about as many keys, none of them within a run of ties:
    // parts + 1 places, from 0 to the number of keys.
    std::vector<std::size_t> partBounds(std::size_t parts) const {
        std::vector<std::size_t> bounds{0};
        for (std::size_t part = 1; part < parts; ++part) {
            std::size_t bound = std::max(bounds.back(), m_keys.size() * part / parts);
            while (bound > 0 && bound < m_keys.size() &&
                   sameRun(m_keys[bound - 1], m_keys[bound])) {
                ++bound;
            }
            bounds.push_back(bound);
        }
        bounds.push_back(m_keys.size());
        return bounds;
    }

    std::string m_titles;
    Keys m_keys;
    void addKey(std::uint32_t category, std::string_view title) {
        m_keys.push_back({leadingBytes(title), static_cast<std::uint32_t>(m_titles.size()),
                          static_cast<std::uint32_t>(title.size()),
                          static_cast<std::uint32_t>(m_keys.size()), category});
        m_titles += title;
    }
    const ItemSlot& member(std::size_t position) const {
        return position < m_present.size() ? m_present[position]
                                           : m_added[position - m_present.size()];
    }

    const std::vector<ItemSlot>& m_added;
    std::vector<ItemSlot> m_present;
};

} // namespace

VaultOutlineViewController::VaultOutlineViewController() = default;

VaultOutlineViewController::~VaultOutlineViewController() {
    // The outline may outlive this controller for a moment (it belongs to the view): it must not
    // ask a data source that is gone.
    if (m_outlineView && m_outlineView->dataSource() == this) {
        m_outlineView->setDataSource(nullptr);
    }
}

void VaultOutlineViewController::setVaultViewController(VaultViewController* vaultViewController) {
    m_vaultViewController = vaultViewController;
}

void VaultOutlineViewController::setOutlineView(OutlineView* outlineView) {
    m_outlineView = outlineView;
}

void VaultOutlineViewController::setItems(CategoryMap items) {
    m_items = std::move(items);
    rebuildIndex();
}

void VaultOutlineViewController::viewDidLoad() {
    ViewController::viewDidLoad();
}

void VaultOutlineViewController::viewDidAppear() {
    if (m_outlineView) {
        m_outlineView->setFocus(Qt::OtherFocusReason);
    }
}

void VaultOutlineViewController::addItems(const std::vector<std::shared_ptr<VaultItem>>& items) {
    // Every category is sorted, those that gain no item too: the members each has are taken out
    // and sorted again with the new ones.
    std::size_t present = 0;
    for (const auto& [type, category] : m_items) {
        present += category.items().size();
    }
    TitleSort sort(present, items);
    std::vector<Category*> categories;
    for (auto& [type, category] : m_items) {
        const auto number = static_cast<std::uint32_t>(categories.size());
        categories.push_back(&category);
        for (auto& member : category.items()) {
            sort.addPresent(number, std::move(member));
        }
        category.items().clear();
    }
    // The categories' types are looked through one after another, lengths first, before the map
    // is asked.
    std::vector<std::string_view> categoryTypes;
    categoryTypes.reserve(categories.size());
    for (const Category* category : categories) {
        categoryTypes.emplace_back(category->type());
    }
    const auto numberOf = [&](std::string_view type) {
        for (std::size_t number = 0; number < categoryTypes.size(); ++number) {
            if (categoryTypes[number].size() == type.size() && categoryTypes[number] == type) {
                return static_cast<std::uint32_t>(number);
            }
        }
        // Every category the map holds is numbered already: this is a new one.
        const auto made = m_items
                              .emplace(std::piecewise_construct, std::forward_as_tuple(type),
                                       std::forward_as_tuple(std::string(type)))
                              .first;
        categories.push_back(&made->second);
        categoryTypes.emplace_back(made->first);
        return static_cast<std::uint32_t>(categories.size() - 1);
    };
    sort.addAdded(numberOf);
    sort.apply(categories);
    rebuildIndex();
    if (m_outlineView) {
        m_outlineView->reloadData();
        m_outlineView->expandItem(nullptr, true);
    }
}

void VaultOutlineViewController::rebuildIndex() {
    m_categories.clear();
    m_categoryItems.clear();
    m_categories.reserve(m_items.size());
    std::vector<OutlineFilter::Group> groups;
    for (auto& [type, category] : m_items) {
        if (type == tombstoneType) {
            continue;
        }
        m_categories.push_back(&category);
        m_categoryItems.insert(&category);
        groups.push_back({&category, &category.items()});
    }
    m_filter.setGroups(std::move(groups));
    // Folding every title and location takes tens of milliseconds for a large vault: done
    // shortly after the outline is shown rather than on the first keystroke, and kept out of
    // the way of the first paint.
    QTimer::singleShot(foldDelay, this, [this] { m_filter.prepare(); });
}

void VaultOutlineViewController::setFilterText(const QString& text) {
    if (m_filter.setText(text) && m_outlineView) {
        m_outlineView->reloadData();
        m_outlineView->expandItem(nullptr, true);
    }
    if (m_noMatchLabel) {
        m_noMatchLabel->setVisible(m_filter.active() && m_filter.shown().empty());
    }
}

void VaultOutlineViewController::focusSearchField() {
    if (m_searchField) {
        m_searchField->setFocus(Qt::ShortcutFocusReason);
        m_searchField->selectAll();
    }
}

void VaultOutlineViewController::moveIntoResults() {
    if (!m_outlineView) {
        return;
    }
    // Row 0 is the first category shown; the first item is the row below it.
    if (m_outlineView->itemAtRow(1) != nullptr) {
        m_outlineView->selectRow(1);
    }
    m_outlineView->setFocus(Qt::OtherFocusReason);
}

VaultOutlineViewController::Category*
VaultOutlineViewController::categoryForOutlineItem(void* item) const {
    if (item == nullptr || !m_categoryItems.contains(item)) {
        return nullptr;
    }
    return static_cast<Category*>(item);
}

std::shared_ptr<VaultItem> VaultOutlineViewController::vaultItemForOutlineItem(void* item) const {
    if (item == nullptr || m_categoryItems.contains(item)) {
        return nullptr;
    }
    return *static_cast<ItemSlot*>(item);
}

int VaultOutlineViewController::outlineViewNumberOfChildrenOfItem(OutlineView& /*outlineView*/,
                                                                  void* item) {
    if (item == nullptr) {
        return static_cast<int>(m_filter.active() ? m_filter.shown().size() : m_categories.size());
    }
    if (const Category* category = categoryForOutlineItem(item)) {
        if (m_filter.active()) {
            const OutlineFilter::Shown* shown = m_filter.shownOf(category);
            return shown ? static_cast<int>(shown->members.size()) : 0;
        }
        return static_cast<int>(category->items().size());
    }
    return 0;
}

bool VaultOutlineViewController::outlineViewIsItemExpandable(OutlineView& /*outlineView*/,
                                                             void* item) {
    const Category* category = categoryForOutlineItem(item);
    if (category != nullptr && m_filter.active()) {
        return m_filter.shownOf(category) != nullptr;
    }
    return category != nullptr && !category->items().empty();
}

void* VaultOutlineViewController::outlineViewChildOfItem(OutlineView& /*outlineView*/, int index,
                                                         void* item) {
    if (index < 0) {
        return nullptr;
    }
    const auto position = static_cast<std::size_t>(index);
    if (m_filter.active()) {
        return filteredChildOfItem(position, item);
    }
    if (item == nullptr) {
        return position < m_categories.size() ? m_categories[position] : nullptr;
    }
    if (Category* category = categoryForOutlineItem(item)) {
        auto& members = category->items();
        return position < members.size() ? &members[position] : nullptr;
    }
    return nullptr;
}

void* VaultOutlineViewController::filteredChildOfItem(std::size_t position, void* item) const {
    const auto& shown = m_filter.shown();
    if (item == nullptr) {
        return position < shown.size() ? shown[position].key : nullptr;
    }
    if (const Category* category = categoryForOutlineItem(item)) {
        const OutlineFilter::Shown* members = m_filter.shownOf(category);
        return members != nullptr && position < members->members.size() ? members->members[position]
                                                                        : nullptr;
    }
    return nullptr;
}

QString VaultOutlineViewController::outlineViewObjectValueForTableColumnByItem(
    OutlineView& /*outlineView*/, const std::string& /*tableColumn*/, void* item) {
    if (item == nullptr) {
        return QString();
    }
    if (const Category* category = categoryForOutlineItem(item)) {
        return QString::fromUtf8(category->type());
    }
    // A title cannot reverse itself or the rows around it.
    return BidiControlMarks::visible(QString::fromUtf8((*static_cast<ItemSlot*>(item))->title()));
}

QIcon VaultOutlineViewController::outlineViewIconForItem(OutlineView& /*outlineView*/, void* item) {
    if (const Category* category = categoryForOutlineItem(item)) {
        return m_appearance.icon(category->type());
    }
    return {};
}

QString VaultOutlineViewController::outlineViewToolTipForItem(OutlineView& /*outlineView*/,
                                                              void* item) {
    if (item == nullptr) {
        return {};
    }
    if (const Category* category = categoryForOutlineItem(item)) {
        return ItemTypeAppearance::friendlyName(category->type());
    }
    return (*static_cast<ItemSlot*>(item))->trashed() ? trashedText() : QString();
}

bool VaultOutlineViewController::outlineViewIsItemDimmed(OutlineView& /*outlineView*/, void* item) {
    return item != nullptr && categoryForOutlineItem(item) == nullptr &&
           (*static_cast<ItemSlot*>(item))->trashed();
}

QString VaultOutlineViewController::trashedText() {
    return tr("In Trash");
}

void VaultOutlineViewController::outlineViewSelectionDidChange() {
    if (!m_outlineView) {
        return;
    }
    const int row = m_outlineView->selectedRow();
    if (row < 0) {
        return;
    }
    void* item = m_outlineView->itemAtRow(row);
    if (item == nullptr || categoryForOutlineItem(item) != nullptr) {
        return;
    }
    if (m_vaultViewController) {
        m_vaultViewController->didSelectVaultItem(*static_cast<ItemSlot*>(item));
    }
}

VaultViewController* VaultOutlineViewController::vaultViewController() const {
    return m_vaultViewController;
}

OutlineView* VaultOutlineViewController::outlineView() const {
    return m_outlineView;
}
