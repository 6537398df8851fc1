#include "app/VaultOutlineViewController.h"

#include "app/VaultViewController.h"
#include "toolkit/OutlineView.h"
#include "vault/VaultItem.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <QTimer>

namespace {

constexpr std::chrono::milliseconds foldDelay{200};

using ItemSlot = std::shared_ptr<VaultItem>;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One member of a category while it is sorted: its title's first eight bytes as a number that
// orders as the bytes do (zero-padded; a tie is settled on the whole title), the title itself in
// a buffer of all the category's titles, and the member's place before the sort.
struct SortKey {
    std::uint64_t prefix;
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t position;
};

std::uint64_t titlePrefix(std::string_view title) {
    std::uint64_t prefix = 0;
    for (std::size_t index = 0; index < sizeof prefix; ++index) {
        const unsigned byte = index < title.size() ? static_cast<unsigned char>(title[index]) : 0U;
        prefix = (prefix << 8) | byte;
    }
    return prefix;
}

// Puts a category's members in order: bytewise by title, equal titles in their present order (a
// stable sort). Comparing through the items themselves touches a cache line of a different heap
// block at every step, which for tens of thousands of items made the sort the slowest part of
// loading the outline; here the keys and the titles' copies lie together, most comparisons end
// at the prefix, and each title is read once, while its item is at hand anyway.
class TitleSort {
public:
    // The next member's title, in the order of the members.
    void add(const std::string& title) {
        m_keys.push_back({titlePrefix(title), static_cast<std::uint32_t>(m_titles.size()),
                          static_cast<std::uint32_t>(title.size()),
                          static_cast<std::uint32_t>(m_keys.size())});
        m_titles += title;
    }

    // `members` holds the members whose titles were added, in that order.
    void apply(std::vector<ItemSlot>& members) {
        const std::string_view all = m_titles;
        std::ranges::sort(m_keys, [all](const SortKey& a, const SortKey& b) {
            if (a.prefix != b.prefix) {
                return a.prefix < b.prefix;
            }
            const int order =
                all.substr(a.offset, a.length).compare(all.substr(b.offset, b.length));
            return order != 0 ? order < 0 : a.position < b.position;
        });
        std::vector<ItemSlot> sorted;
        sorted.reserve(members.size());
        for (const SortKey& key : m_keys) {
            sorted.push_back(std::move(members[key.position]));
        }
        members = std::move(sorted);
    }

private:
    std::string m_titles;
    std::vector<SortKey> m_keys;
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
    // Every category is sorted, those that gain no item too; a category's sort starts with the
    // members it has.
    std::map<Category*, TitleSort> sorts;
    const auto sortOf = [&sorts](Category& category) -> TitleSort& {
        const auto [entry, fresh] = sorts.try_emplace(&category);
        if (fresh) {
            for (const auto& member : category.items()) {
                entry->second.add(member->title());
            }
        }
        return entry->second;
    };
    // Most vaults hold few types: remember the last category so that runs of one type cost no
    // map look-up.
    Category* current = nullptr;
    TitleSort* currentSort = nullptr;
    for (const auto& item : items) {
        const std::string& type = item->type();
        if (current == nullptr || current->type() != type) {
            auto found = m_items.find(type);
            if (found == m_items.end()) {
                found = m_items
                            .emplace(std::piecewise_construct, std::forward_as_tuple(type),
                                     std::forward_as_tuple(type))
                            .first;
            }
            current = &found->second;
            currentSort = &sortOf(*current);
        }
        currentSort->add(item->title());
        current->items().push_back(item);
    }
    for (auto& [type, category] : m_items) {
        sortOf(category).apply(category.items());
    }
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
        return fromUtf8(category->type());
    }
    return fromUtf8((*static_cast<ItemSlot*>(item))->title());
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
