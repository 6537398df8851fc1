/*
 * Serves a tree to Qt from a cache that load() fills one parent at a time, the first time that
 * parent's children are needed. An index carries a pointer to its parent's node plus its own row,
 * so most lookups start from that node and go to its slice of the shared child list. Those
 * pointers hold because the deques only grow at the end between reloads, which leaves existing
 * elements in place. The flattened-row functions walk the same nodes and take the expansion state
 * from the caller's test, loading only what that test reports as expanded.
 */
#include "toolkit/OutlineModel.h"

#include "toolkit/OutlineDataSource.h"
#include "toolkit/OutlineView.h"

#include <algorithm>
#include <utility>

#include <QIcon>
#include <QPalette>

// The cache starts with one element, the root node, because m_nodes.front() is used as the root
// without a check.
OutlineModel::OutlineModel(OutlineView& outlineView) : m_outlineView(outlineView), m_nodes(1) {}

OutlineModel::~OutlineModel() = default;

void OutlineModel::setDataSource(OutlineDataSource* dataSource) {
    if (dataSource != m_dataSource) {
        m_dataSource = dataSource;
        reload();
    }
}

void OutlineModel::setColumnIdentifiers(std::vector<std::string> identifiers) {
    // Columns are no part of the cached nodes, so the reset makes views start over while the data
    // source's answers are kept.
    beginResetModel();
    m_columnIdentifiers = std::move(identifiers);
    endResetModel();
}

// Clearing m_nodes leaves the internal pointer of every earlier index dangling, so it has to
// happen inside a model reset. The new root must be in place before endResetModel, since views may
// ask for rowCount as soon as the reset is announced.
void OutlineModel::reload() {
    beginResetModel();
    m_nodes.clear();
    m_childItems.clear();
    m_expandableRows.clear();
    m_nodes.emplace_back();
    endResetModel();
}

const std::vector<int>& OutlineModel::expandableRowsOf(const Node& node) const {
    static const std::vector<int> none;
    return node.expandableRows == Node::kNone ? none : m_expandableRows[node.expandableRows];
}

// The place of a row among the expandable rows is also its node's offset from
// firstExpandableChild. With expandable rows 1, 4, 7 and first node 10, row 4 gives node 11; row 5
// lands on 7, which differs, so it is a leaf.
OutlineModel::Node* OutlineModel::childNodeOf(const Node& node, int row) const {
    const std::vector<int>& rows = expandableRowsOf(node);
    const auto found = std::ranges::lower_bound(rows, row);
    if (found == rows.end() || *found != row) {
        return nullptr;
    }
    return &m_nodes[node.firstExpandableChild + static_cast<std::size_t>(found - rows.begin())];
}

OutlineModel::Node* OutlineModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid()) {
        return &m_nodes.front();
    }
    return childNodeOf(*static_cast<const Node*>(index.internalPointer()), index.row());
}

QModelIndex OutlineModel::indexOfNode(const Node* node) const {
    if (node == nullptr || node->parent == nullptr) {
        return {};
    }
    return createIndex(node->row, 0, node->parent);
}

void OutlineModel::load(Node& node) const {
    if (node.loaded) {
        return;
    }
    // Marked before the data source is asked, so a call back into the model for this node does not
    // load it a second time. Without a data source the node counts as loaded and empty until the
    // next reload.
    node.loaded = true;
    if (m_dataSource == nullptr) {
        return;
    }
    auto& outlineView = m_outlineView;
    const int count =
        std::max(0, m_dataSource->outlineViewNumberOfChildrenOfItem(outlineView, node.item));
    // Both starting places are taken before the loop appends, and the slices are contiguous only
    // if no other node is loaded while it runs. With 5 items and 2 nodes cached, 3 children of
    // which row 1 is expandable take items 5 to 7 and node 2.
    node.firstChildItem = static_cast<std::uint32_t>(m_childItems.size());
    node.firstExpandableChild = static_cast<std::uint32_t>(m_nodes.size());
    node.childCount = count;
    std::vector<int> expandableRows;
    for (int row = 0; row < count; ++row) {
        void* item = m_dataSource->outlineViewChildOfItem(outlineView, row, node.item);
        m_childItems.push_back(item);
        if (m_dataSource->outlineViewIsItemExpandable(outlineView, item)) {
            Node& child = m_nodes.emplace_back();
            child.item = item;
            child.parent = &node;
            child.row = row;
            expandableRows.push_back(row);
        }
    }
    if (!expandableRows.empty()) {
        node.expandableRows = static_cast<std::uint32_t>(m_expandableRows.size());
        m_expandableRows.push_back(std::move(expandableRows));
    }
}

void* OutlineModel::itemForIndex(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) {
        return nullptr;
    }
    const auto* parent = static_cast<const Node*>(index.internalPointer());
    return m_childItems[parent->firstChildItem + static_cast<std::size_t>(index.row())];
}

// Only loaded nodes are searched, so an item not yet asked for gives the invalid index, as the
// root does.
QModelIndex OutlineModel::indexForItem(void* item) const {
    if (item == nullptr) {
        return {};
    }
    for (const Node& node : m_nodes) {
        if (!node.loaded) {
            continue;
        }
        for (int row = 0; row < node.childCount; ++row) {
            if (m_childItems[node.firstChildItem + static_cast<std::size_t>(row)] == item) {
                return createIndex(row, 0, &node);
            }
        }
    }
    return {};
}

// The root is open without consulting the test. Other nodes are loaded only once the test says
// they are expanded, so counting rows never fetches the children of a collapsed item.
bool OutlineModel::isOpen(Node& node, const ExpansionTest& isExpanded) const {
    if (node.parent == nullptr) {
        load(node);
        return true;
    }
    if (!isExpanded(indexOfNode(&node))) {
        return false;
    }
    load(node);
    return true;
}

// Counts all direct children at once and recurses only into the expandable ones; a closed node
// adds 0. An open node with 5 children, one of them open with 3 leaves, gives 8.
int OutlineModel::visibleDescendants(Node& node, const ExpansionTest& isExpanded) const {
    if (!isOpen(node, isExpanded)) {
        return 0;
    }
    int count = node.childCount;
    for (std::size_t child = 0; child < expandableRowsOf(node).size(); ++child) {
        count += visibleDescendants(m_nodes[node.firstExpandableChild + child], isExpanded);
    }
    return count;
}

int OutlineModel::visibleRowOfIndex(const QModelIndex& index,
                                    const ExpansionTest& isExpanded) const {
    if (!index.isValid() || index.model() != this) {
        return -1;
    }
    // The row of an index: the row of its parent, plus one, plus the rows its earlier siblings
    // take. The path from the root: each step a parent node and the row of the next step in it.
    std::vector<std::pair<Node*, int>> path{
        {static_cast<Node*>(index.internalPointer()), index.row()}};
    while (path.back().first->parent != nullptr) {
        const Node* step = path.back().first;
        path.emplace_back(step->parent, step->row);
    }
    // Starts at -1 so that the first top-level row comes out as 0. If root row 1 is open with 4
    // leaves, row 2 under root row 3 is -1 + 4 + 4 = 7 for its parent, then 7 + 3 = 10.
    int row = -1;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        Node& parentNode = *step->first;
        // One collapsed ancestor hides the index, however deep it is.
        if (!isOpen(parentNode, isExpanded)) {
            return -1;
        }
        row += 1 + step->second;
        const std::vector<int>& expandable = expandableRowsOf(parentNode);
        for (std::size_t child = 0; child < expandable.size() && expandable[child] < step->second;
             ++child) {
            row += visibleDescendants(m_nodes[parentNode.firstExpandableChild + child], isExpanded);
        }
    }
    return row;
}

// The reverse of visibleRowOfIndex: each round either settles on a child of `node` or steps down
// into the expandable child whose rows span `row`. In the example there, row 10 passes root row 1
// (skipped 4), finds root row 3 at 7 with 3 descendants, and goes on with first = 8, giving child
// row 2.
QModelIndex OutlineModel::indexAtVisibleRow(int row, const ExpansionTest& isExpanded) const {
    if (row < 0) {
        return {};
    }
    Node* node = &m_nodes.front();
    load(*node);
    int first = 0; // the flattened row of the first child of `node`
    while (true) {
        int skipped = 0; // rows taken by the descendants of earlier expandable children
        bool descended = false;
        // This reference stays valid while visibleDescendants loads more nodes, as appending to a
        // deque does not move its elements.
        const std::vector<int>& expandable = expandableRowsOf(*node);
        for (std::size_t place = 0; place < expandable.size(); ++place) {
            const int start = first + expandable[place] + skipped;
            // The row lies before this expandable child, so it is a leaf, and `skipped` already
            // covers everything open above it.
            if (row < start) {
                break;
            }
            Node* child = &m_nodes[node->firstExpandableChild + place];
            if (row == start) {
                return indexOfNode(child);
            }
            const int descendants = visibleDescendants(*child, isExpanded);
            if (row <= start + descendants) {
                node = child;
                first = start + 1;
                descended = true;
                break;
            }
            skipped += descendants;
        }
        if (!descended) {
            const int childRow = row - first - skipped;
            if (childRow >= node->childCount) {
                return {};
            }
            return createIndex(childRow, 0, node);
        }
    }
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const {
    // Children hang under column 0 only, as Qt's tree models do by convention; rowCount and
    // hasChildren keep the same rule.
    if (row < 0 || column < 0 || column >= columnCount(parent) || parent.column() > 0) {
        return {};
    }
    Node* parentNode = nodeOf(parent);
    if (parentNode == nullptr) {
        return {};
    }
    load(*parentNode);
    if (row >= parentNode->childCount) {
        return {};
    }
    return createIndex(row, column, parentNode);
}

QModelIndex OutlineModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    return indexOfNode(static_cast<const Node*>(child.internalPointer()));
}

int OutlineModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    Node* node = nodeOf(parent);
    if (node == nullptr) {
        return 0;
    }
    load(*node);
    return node->childCount;
}

int OutlineModel::columnCount(const QModelIndex& /*parent*/) const {
    return static_cast<int>(m_columnIdentifiers.size());
}

// An expandable row claims children without loading them, so a view can draw its expander before
// the data source is asked. It keeps that claim even if its count turns out to be 0.
bool OutlineModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return rowCount(parent) > 0;
    }
    return parent.column() == 0 && nodeOf(parent) != nullptr;
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || m_dataSource == nullptr) {
        return {};
    }
    void* item = itemForIndex(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const auto& column = m_columnIdentifiers[static_cast<std::size_t>(index.column())];
        return m_dataSource->outlineViewObjectValueForTableColumnByItem(m_outlineView, column,
                                                                        item);
    }
    case Qt::DecorationRole: {
        // The icon belongs to the first column alone, while tool tip and dimming apply to every
        // column of the row.
        if (index.column() != 0) {
            return {};
        }
        const QIcon icon = m_dataSource->outlineViewIconForItem(m_outlineView, item);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString tip = m_dataSource->outlineViewToolTipForItem(m_outlineView, item);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::ForegroundRole:
        if (m_dataSource->outlineViewIsItemDimmed(m_outlineView, item)) {
            return m_outlineView.palette().brush(QPalette::Disabled, QPalette::Text);
        }
        // An empty answer leaves the view its normal text colour.
        return {};
    default:
        return {};
    }
}

QVariant OutlineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return QString::fromStdString(m_columnIdentifiers[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags OutlineModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // nodeOf ignores the column, so all cells of a leaf row get the flag, and views need not ask
    // about its children.
    if (nodeOf(index) == nullptr) {
        result |= Qt::ItemNeverHasChildren;
    }
    return result;
}
