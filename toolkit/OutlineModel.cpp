/*
 * Presents a data source's tree as a Qt item model, fetching the children of a node the first time
 * they are needed. Nodes sit in one shared store, where the root is entry 0 and the children of a
 * node fill a consecutive run; model indexes carry pointers to these nodes. The methods that deal
 * in visible rows convert between an index and its row in the flattened tree, with the caller's
 * test telling which nodes are expanded. A reload discards the nodes, so indexes and node pointers
 * from before it must not be used afterwards.
 */
#include "toolkit/OutlineModel.h"

#include "toolkit/OutlineDataSource.h"
#include "toolkit/OutlineView.h"

#include <algorithm>
#include <utility>

#include <QIcon>
#include <QPalette>

OutlineModel::OutlineModel(OutlineView& outlineView) : m_outlineView(outlineView), m_nodes(1) {
    m_nodes.front().expandable = true;
}

OutlineModel::~OutlineModel() = default;

void OutlineModel::setDataSource(OutlineDataSource* dataSource) {
    // Setting the same source again does nothing; if its contents changed, reload() has to be
    // called.
    if (dataSource != m_dataSource) {
        m_dataSource = dataSource;
        reload();
    }
}

void OutlineModel::setColumnIdentifiers(std::vector<std::string> identifiers) {
    beginResetModel();
    m_columnIdentifiers = std::move(identifiers);
    endResetModel();
}

void OutlineModel::reload() {
    beginResetModel();
    m_nodes.clear();
    // Cleared together with the nodes, since nodes refer to these lists by position.
    m_expandableRows.clear();
    m_nodes.emplace_back().expandable = true;
    endResetModel();
}

const std::vector<int>& OutlineModel::expandableRowsOf(const Node& node) const {
    static const std::vector<int> none;
    return node.expandableRows == Node::kNone ? none : m_expandableRows[node.expandableRows];
}

OutlineModel::Node* OutlineModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid()) {
        return &m_nodes.front();
    }
    return static_cast<Node*>(index.internalPointer());
}

// The root and null both map to the invalid index, which is how Qt names the root. Other nodes get
// an index in column 0.
QModelIndex OutlineModel::indexOfNode(const Node* node) const {
    if (node == nullptr || node->parent == Node::kNone) {
        return {};
    }
    return createIndex(node->row, 0, node);
}

// Fills in the children of a node once. It appends to m_nodes while callers hold references and
// indexes hold pointers to earlier nodes, so that container must keep its elements in place as it
// grows.
void OutlineModel::load(Node& node) const {
    if (node.loaded) {
        return;
    }
    // Set before the data source is called, so a nested load of this node returns at once. Without
    // a source the node counts as loaded and childless until a reload.
    node.loaded = true;
    if (m_dataSource == nullptr || !node.expandable) {
        return;
    }
    auto& outlineView = m_outlineView;
    const int count =
        std::max(0, m_dataSource->outlineViewNumberOfChildrenOfItem(outlineView, node.item));
    // The node's own place, found from its parent: nodes hold no pointer to themselves.
    const std::uint32_t place =
        node.parent == Node::kNone
            ? 0
            : m_nodes[node.parent].firstChild + static_cast<std::uint32_t>(node.row);
    // Taken after the count callback, right before the appends. The children must be consecutive,
    // so the data source must not cause another node to load during the loop.
    node.firstChild = static_cast<std::uint32_t>(m_nodes.size());
    node.childCount = count;
    std::vector<int> expandableRows;
    for (int row = 0; row < count; ++row) {
        Node& child = m_nodes.emplace_back();
        child.item = m_dataSource->outlineViewChildOfItem(outlineView, row, node.item);
        // For example, a node at row 2 whose parent has firstChild 5 is itself entry 7, and its
        // children keep 7 as their parent.
        child.parent = place;
        child.row = row;
        child.expandable = m_dataSource->outlineViewIsItemExpandable(outlineView, child.item);
        if (child.expandable) {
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
    return nodeOf(index)->item;
}

// Searches the nodes loaded so far, in linear time, and asks the data source nothing. An item
// whose parent has not been loaded yields an invalid index.
QModelIndex OutlineModel::indexForItem(void* item) const {
    if (item == nullptr) {
        return {};
    }
    for (const Node& node : m_nodes) {
        if (node.parent != Node::kNone && node.item == item) {
            return indexOfNode(&node);
        }
    }
    return {};
}

bool OutlineModel::isOpen(Node& node, const ExpansionTest& isExpanded) const {
    // The root has no valid index to test, so it counts as open without asking isExpanded.
    if (node.parent == Node::kNone) {
        load(node);
        return true;
    }
    if (!node.expandable || !isExpanded(indexOfNode(&node))) {
        return false;
    }
    load(node);
    return true;
}

// Counts the rows shown beneath a node, excluding its own. Just the expandable children need a
// recursive visit, as the others add one row each, already in childCount. Open nodes are loaded on
// the way.
int OutlineModel::visibleDescendants(Node& node, const ExpansionTest& isExpanded) const {
    if (!isOpen(node, isExpanded)) {
        return 0;
    }
    int count = node.childCount;
    for (int row : expandableRowsOf(node)) {
        count += visibleDescendants(childOf(node, row), isExpanded);
    }
    return count;
}

// Walks from the root down to the node, adding rows at each level. If the root holds A, open with
// two leaves, and then B, the row of B is -1 + 1 + 1 + 2 = 3.
int OutlineModel::visibleRowOfIndex(const QModelIndex& index,
                                    const ExpansionTest& isExpanded) const {
    if (!index.isValid() || index.model() != this) {
        return -1;
    }
    Node* node = nodeOf(index);
    // The row of a node: the row of its parent, plus one, plus the rows its earlier siblings take.
    int row = -1;
    std::vector<Node*> path;
    for (Node* step = node; step->parent != Node::kNone; step = &m_nodes[step->parent]) {
        path.push_back(step);
    }
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        Node& parentNode = m_nodes[(*step)->parent];
        // Under a collapsed ancestor the node has no visible row.
        if (!isOpen(parentNode, isExpanded)) {
            return -1;
        }
        row += 1 + (*step)->row;
        for (int sibling : expandableRowsOf(parentNode)) {
            // The list is in ascending order, so no earlier sibling can follow.
            if (sibling >= (*step)->row) {
                break;
            }
            row += visibleDescendants(childOf(parentNode, sibling), isExpanded);
        }
    }
    return row;
}

// The inverse of visibleRowOfIndex. With A open over two leaves and then B, row 2 falls within A's
// descendants, so the search moves into A with first = 1 and picks child 2 - 1 = 1. Row 3 lies
// past them, so skipped becomes 2 and child 3 - 0 - 2 = 1 of the root is B.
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
        for (int expandableRow : expandableRowsOf(*node)) {
            const int start = first + expandableRow + skipped;
            // The row lies before this expandable child, so it belongs to a plain sibling and is
            // worked out below.
            if (row < start) {
                break;
            }
            Node* child = &childOf(*node, expandableRow);
            if (row == start) {
                return indexOfNode(child);
            }
            const int descendants = visibleDescendants(*child, isExpanded);
            if (row <= start + descendants) {
                // The child is already loaded: its descendant count is above zero here, and
                // counting them loaded it.
                node = child;
                first = start + 1;
                descended = true;
                break;
            }
            skipped += descendants;
        }
        if (!descended) {
            const int childRow = row - first - skipped;
            // The row is beyond the last visible one.
            if (childRow >= node->childCount) {
                return {};
            }
            return indexOfNode(&childOf(*node, childRow));
        }
    }
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const {
    // Children hang from column 0 alone, so a parent in another column has none.
    if (row < 0 || column < 0 || column >= columnCount(parent) || parent.column() > 0) {
        return {};
    }
    Node* parentNode = nodeOf(parent);
    if (!parentNode->expandable) {
        return {};
    }
    load(*parentNode);
    if (row >= parentNode->childCount) {
        return {};
    }
    return createIndex(row, column, &childOf(*parentNode, row));
}

QModelIndex OutlineModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    const std::uint32_t parent = nodeOf(child)->parent;
    return parent == Node::kNone ? QModelIndex() : indexOfNode(&m_nodes[parent]);
}

int OutlineModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    Node* node = nodeOf(parent);
    if (!node->expandable) {
        return 0;
    }
    load(*node);
    return node->childCount;
}

int OutlineModel::columnCount(const QModelIndex& /*parent*/) const {
    return static_cast<int>(m_columnIdentifiers.size());
}

bool OutlineModel::hasChildren(const QModelIndex& parent) const {
    // The root is loaded to learn whether it has children. Other nodes answer from their
    // expandable flag, so drawing a collapsed row does not fetch its children, and an expandable
    // item with none still reports true.
    if (!parent.isValid()) {
        return rowCount(parent) > 0;
    }
    return parent.column() == 0 && nodeOf(parent)->expandable;
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || m_dataSource == nullptr) {
        return {};
    }
    void* item = nodeOf(index)->item;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // The index must come from the current column list; setColumnIdentifiers resets the model
        // so that views drop older ones.
        const auto& column = m_columnIdentifiers[static_cast<std::size_t>(index.column())];
        return m_dataSource->outlineViewObjectValueForTableColumnByItem(m_outlineView, column,
                                                                        item);
    }
    case Qt::DecorationRole: {
        if (index.column() != 0) {
            return {};
        }
        const QIcon icon = m_dataSource->outlineViewIconForItem(m_outlineView, item);
        // An empty variant tells the view there is no decoration, where a null icon would still be
        // a value.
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
    if (!nodeOf(index)->expandable) {
        // Matches hasChildren, which is false for such a node.
        result |= Qt::ItemNeverHasChildren;
    }
    return result;
}
