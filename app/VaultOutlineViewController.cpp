/*
 * Builds the tree shown beside the item detail and answers the outline's questions about it. Items
 * enter through addItems, which sorts them into the category map; rebuildIndex then derives the
 * row list, the set of category addresses and the filter's groups. The data source methods read
 * either the full list or the filter's result, and a selection travels on to the browser. Rows are
 * untyped pointers into the map and its lists, so a change to m_items has to be followed by
 * rebuildIndex, and that by a reload, before rows are used again.
 */
#include "app/VaultOutlineViewController.h"

#include "app/OutlineTitleSort.h"
#include "app/VaultViewController.h"
#include "toolkit/BidiControlMarks.h"
#include "toolkit/OutlineView.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <QTimer>

namespace {

constexpr std::chrono::milliseconds foldDelay{200};

using ItemSlot = std::shared_ptr<ListedItem>;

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

// Replaces the whole grouping. The outline is not reloaded here, so rows it already holds still
// point into the old map until a reload follows.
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

// Works by number: each category gets its position in `categories`, the sort collects old and new
// members under those numbers, and apply gets one target list per number. The sort itself does not
// need the map for this.
void VaultOutlineViewController::addItems(const std::vector<std::shared_ptr<ListedItem>>& items) {
    // Every category is sorted, those that gain no item too: the members each has are taken out
    // and sorted again with the new ones.
    std::size_t present = 0;
    // Counted before the loop below empties the lists.
    for (const auto& [type, category] : m_items) {
        present += category.items().size();
    }
    OutlineTitleSort sort(present, items);
    std::vector<Category*> categories;
    for (auto& [type, category] : m_items) {
        // Taken before the push, so the first category is number 0 and the number is also its
        // index in `categories`.
        const auto number = static_cast<std::uint32_t>(categories.size());
        categories.push_back(&category);
        for (auto& member : category.items()) {
            // The list's own pointers are given up here, which is why the list is cleared right
            // after.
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
    // Gives the number of a type's category and makes the category when there is none. With two
    // categories present (0 and 1), the first item of a new type gets 2, and the next item of that
    // type finds 2 in categoryTypes.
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
        // A map insertion leaves the other nodes where they are, so the pointers gathered earlier
        // stay good. New categories come last here whatever their type; rebuildIndex brings back
        // map order for the rows.
        categories.push_back(&made->second);
        // The view refers to the map's own key, not to the caller's text, which may not last as
        // long.
        categoryTypes.emplace_back(made->first);
        return static_cast<std::uint32_t>(categories.size() - 1);
    };
    sort.addAdded(numberOf);
    // Gathered only after addAdded, since numberOf may have appended categories. members[n] must
    // be the list of category number n.
    std::vector<OutlineTitleSort::Members*> members;
    members.reserve(categories.size());
    for (Category* category : categories) {
        members.push_back(&category->items());
    }
    sort.apply(members);
    // Must come before the reload, which reads the rows from this index.
    rebuildIndex();
    if (m_outlineView) {
        m_outlineView->reloadData();
        m_outlineView->expandItem(nullptr, true);
    }
}

// Derives everything that points into m_items. Tombstones are left out of all three structures, so
// they can be neither browsed nor found by a search. The delayed folding has this controller as
// its context and is dropped if the controller goes first.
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
        // The category's address serves as the group's key, and filteredChildOfItem hands that key
        // back as the category's row.
        groups.push_back({&category, &category.items()});
    }
    m_filter.setGroups(std::move(groups));
    // Folding every title and location takes tens of milliseconds for a large vault: done
    // shortly after the outline is shown rather than on the first keystroke, and kept out of
    // the way of the first paint.
    QTimer::singleShot(foldDelay, this, [this] { m_filter.prepare(); });
}

// The selection is carried over by item pointer, not by row number, because filtering moves rows:
// an item in row 7 may be in row 2 afterwards. This works because a filter change leaves the
// category lists in place.
void VaultOutlineViewController::setFilterText(const QString& text) {
    if (m_filter.setText(text) && m_outlineView) {
        const int selected = m_outlineView->selectedRow();
        void* shown = selected >= 0 ? m_outlineView->itemAtRow(selected) : nullptr;
        // A selected category is not carried over. The detail side is already empty for it, so
        // nothing needs to be reported either.
        if (shown != nullptr && categoryForOutlineItem(shown) != nullptr) {
            shown = nullptr;
        }
        // Raised before the reload and lowered only after selectRow; otherwise the detail would be
        // emptied and filled again on each change of the text.
        m_keepingSelection = true;
        m_outlineView->reloadData();
        m_outlineView->expandItem(nullptr, true);
        // The shown item stays shown while the search still lists it; once it hides it, the
        // detail side no longer shows it either.
        const int row = shown != nullptr ? m_outlineView->rowForItem(shown) : -1;
        if (row >= 0) {
            m_outlineView->selectRow(row);
        }
        m_keepingSelection = false;
        // The flag has held back the outline's own report, so the loss of the selection is passed
        // on by hand.
        if (shown != nullptr && row < 0 && m_vaultViewController) {
            m_vaultViewController->didDeselectVaultItem();
        }
    }
    // The filter must be active as well, so an empty vault without a search does not claim that
    // nothing matches.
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

// With no second row the selection stays as it is, but the focus still moves.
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
    // Only the address is looked up; the pointer is not followed until it is known to be a
    // category.
    if (item == nullptr || !m_categoryItems.contains(item)) {
        return nullptr;
    }
    return static_cast<Category*>(item);
}

// A pointer outside the category set is taken for an item slot without a further check, so pass
// only rows this data source has handed out since the last rebuild. The caller gets shared
// ownership, so the item can outlive its row.
std::shared_ptr<ListedItem> VaultOutlineViewController::vaultItemForOutlineItem(void* item) const {
    if (item == nullptr || m_categoryItems.contains(item)) {
        return nullptr;
    }
    return *static_cast<ItemSlot*>(item);
}

// A null item stands for the root, here and in the other data source methods. An item row has no
// children.
int VaultOutlineViewController::outlineViewNumberOfChildrenOfItem(OutlineView& /*outlineView*/,
                                                                  void* item) {
    if (item == nullptr) {
        return static_cast<int>(m_filter.active() ? m_filter.shown().size() : m_categories.size());
    }
    if (const Category* category = categoryForOutlineItem(item)) {
        if (m_filter.active()) {
            const OutlineFilter::Shown* shown = m_filter.shownOf(category);
            // shownOf gives null for a category without a match, which counts as no children.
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
    // Converted only after negative values are refused; the upper bound is checked against
    // whichever list is read.
    const auto position = static_cast<std::size_t>(index);
    if (m_filter.active()) {
        return filteredChildOfItem(position, item);
    }
    if (item == nullptr) {
        return position < m_categories.size() ? m_categories[position] : nullptr;
    }
    if (Category* category = categoryForOutlineItem(item)) {
        auto& members = category->items();
        // The row is the address of the list's element, not of the item itself, so a list that
        // grows or is sorted again makes its rows stale.
        return position < members.size() ? &members[position] : nullptr;
    }
    return nullptr;
}

// The filtered counterpart of outlineViewChildOfItem. It has to return the same addresses as the
// unfiltered path, or setFilterText could not find the selected item again after a reload.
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
    // Null has to leave early: it is no category, and the last line would follow it as an item
    // slot.
    if (item == nullptr) {
        return {};
    }
    if (const Category* category = categoryForOutlineItem(item)) {
        return ItemTypeAppearance::friendlyName(category->type());
    }
    return (*static_cast<ItemSlot*>(item))->trashed() ? trashedText() : QString();
}

bool VaultOutlineViewController::outlineViewIsItemDimmed(OutlineView& /*outlineView*/, void* item) {
    // The order matters: null and category rows are ruled out before the pointer is read as an
    // item slot.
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
    if (m_keepingSelection || !m_vaultViewController) {
        return;
    }
    const int row = m_outlineView->selectedRow();
    void* item = row >= 0 ? m_outlineView->itemAtRow(row) : nullptr;
    // No selection and a selected category are treated alike.
    if (item == nullptr || categoryForOutlineItem(item) != nullptr) {
        m_vaultViewController->didDeselectVaultItem();
        return;
    }
    m_vaultViewController->didSelectVaultItem(*static_cast<ItemSlot*>(item));
}

std::string VaultOutlineViewController::selectedItemIdentifier() const {
    if (!m_outlineView) {
        return {};
    }
    const int row = m_outlineView->selectedRow();
    const std::shared_ptr<ListedItem> item =
        row >= 0 ? vaultItemForOutlineItem(m_outlineView->itemAtRow(row)) : nullptr;
    return item ? std::string(item->identifier()) : std::string();
}

VaultViewController* VaultOutlineViewController::vaultViewController() const {
    return m_vaultViewController;
}

OutlineView* VaultOutlineViewController::outlineView() const {
    return m_outlineView;
}

// Looks through the outline's rows rather than the map, so what counts is whether the item has a
// row at the moment.
bool VaultOutlineViewController::selectItemWithIdentifier(std::string_view identifier) {
    OutlineView* view = outlineView();
    if (view == nullptr) {
        return false;
    }
    const auto rowOf = [this, view, &identifier] {
        // Ends at the first row without an item. Category rows give a null vault item and are
        // passed over.
        for (int row = 0; void* outlineItem = view->itemAtRow(row); ++row) {
            const auto item = vaultItemForOutlineItem(outlineItem);
            if (item && item->identifier() == identifier) {
                return row;
            }
        }
        return -1;
    };
    int row = rowOf();
    if (row < 0 && m_searchField && !m_searchField->text().isEmpty()) {
        m_searchField->clear();
        // Called directly because the second search needs the unfiltered rows to be in place
        // already.
        setFilterText(QString());
        row = rowOf();
    }
    if (row < 0) {
        return false;
    }
    view->selectRow(row);
    return true;
}
