#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <QAbstractItemModel>

class OutlineDataSource;
class OutlineView;

// The QAbstractItemModel behind an OutlineView: it asks the view's OutlineDataSource and caches
// the tree's shape, so that index() and parent() are O(1) and each item's children are asked for
// once between two reloads (when first needed). Also does the flattened-row arithmetic of
// OutlineView::selectedRow and itemAtRow, in time proportional to the number of expandable items
// rather than of all items.
class OutlineModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit OutlineModel(OutlineView& outlineView);
    ~OutlineModel() override;

    OutlineModel(const OutlineModel&) = delete;
    OutlineModel& operator=(const OutlineModel&) = delete;

    void setDataSource(OutlineDataSource* dataSource);
    OutlineDataSource* dataSource() const { return m_dataSource; }

    void setColumnIdentifiers(std::vector<std::string> identifiers);
    const std::vector<std::string>& columnIdentifiers() const { return m_columnIdentifiers; }

    // Drops every cached answer and resets the model.
    void reload();

    // The item of an index (nullptr for the root, the invalid index) and back. indexForItem looks
    // through the items asked for so far, in linear time.
    void* itemForIndex(const QModelIndex& index) const;
    QModelIndex indexForItem(void* item) const;

    // Flattened rows: the rows an outline shows, top to bottom, when exactly the indexes for
    // which `isExpanded` answers true are expanded. -1 / the invalid index when out of range.
    using ExpansionTest = std::function<bool(const QModelIndex&)>;
    int visibleRowOfIndex(const QModelIndex& index, const ExpansionTest& isExpanded) const;
    QModelIndex indexAtVisibleRow(int row, const ExpansionTest& isExpanded) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The root, or a row of the tree that can have children. A row that cannot (most rows: the
    // leaves) has no node, only its item in m_childItems: a hundred thousand leaves then cost 8
    // bytes each. A node's children are asked for together when it is loaded, so their items
    // stand one after another in m_childItems, and its expandable children's nodes one after
    // another in m_nodes; the node names both by the first's place.
    //
    // An index names the node whose child it is (its internal pointer) and its row there.
    struct Node {
        static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

        void* item = nullptr;
        Node* parent = nullptr; // null for the root only
        int row = 0;
        int childCount = 0;
        std::uint32_t firstChildItem = 0;
        std::uint32_t firstExpandableChild = 0;
        // Into m_expandableRows: the ascending rows of the children that are expandable; kNone
        // while there are none.
        std::uint32_t expandableRows = kNone;
        bool loaded = false;
    };

    const std::vector<int>& expandableRowsOf(const Node& node) const;
    // The node of the child in `row` of a loaded node; null when that child is no node (a leaf).
    Node* childNodeOf(const Node& node, int row) const;
    // The node of an expandable index (the root for the invalid one); null for a leaf's.
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;
    void load(Node& node) const;
    bool isOpen(Node& node, const ExpansionTest& isExpanded) const;
    int visibleDescendants(Node& node, const ExpansionTest& isExpanded) const;

    OutlineView& m_outlineView;
    OutlineDataSource* m_dataSource = nullptr;
    std::vector<std::string> m_columnIdentifiers;
    // The cache: filled lazily from const accessors, as answers of the data source come in.
    mutable std::deque<Node> m_nodes;
    mutable std::deque<void*> m_childItems;
    mutable std::deque<std::vector<int>> m_expandableRows;
};
