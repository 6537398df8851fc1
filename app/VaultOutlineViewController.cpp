#include "app/VaultOutlineViewController.h"

#include "app/VaultViewController.h"
#include "toolkit/OutlineView.h"
#include "vault/VaultItem.h"

#include <algorithm>
#include <utility>

namespace {

using ItemSlot = std::shared_ptr<VaultItem>;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
    // Most vaults hold few types: remember the last category so that runs of one type cost no
    // map look-up.
    Category* current = nullptr;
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
        }
        current->items().push_back(item);
    }
    for (auto& [type, category] : m_items) {
        auto& members = category.items();
        // Bytewise by title: a strict weak order, stable so that equal titles keep index order.
        std::stable_sort(members.begin(), members.end(), [](const ItemSlot& a, const ItemSlot& b) {
            return a->title() < b->title();
        });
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
    for (auto& [type, category] : m_items) {
        m_categories.push_back(&category);
        m_categoryItems.insert(&category);
    }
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
        return static_cast<int>(m_categories.size());
    }
    if (const Category* category = categoryForOutlineItem(item)) {
        return static_cast<int>(category->items().size());
    }
    return 0;
}

bool VaultOutlineViewController::outlineViewIsItemExpandable(OutlineView& /*outlineView*/,
                                                             void* item) {
    const Category* category = categoryForOutlineItem(item);
    return category != nullptr && !category->items().empty();
}

void* VaultOutlineViewController::outlineViewChildOfItem(OutlineView& /*outlineView*/, int index,
                                                         void* item) {
    if (index < 0) {
        return nullptr;
    }
    const auto position = static_cast<std::size_t>(index);
    if (item == nullptr) {
        return position < m_categories.size() ? m_categories[position] : nullptr;
    }
    if (Category* category = categoryForOutlineItem(item)) {
        auto& members = category->items();
        return position < members.size() ? &members[position] : nullptr;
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
