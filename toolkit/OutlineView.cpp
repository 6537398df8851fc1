/*
 * Passes data source, columns and reloads on to the OutlineModel, and translates between item
 * pointers, model indexes and rows counted as shown. The model knows the tree's shape and the view
 * knows what is expanded, so the row methods hand isExpanded to the model as a callback. Selection
 * changes reach the outside through selectionDidChange.
 */
#include "toolkit/OutlineView.h"

#include "toolkit/OutlineModel.h"

#include <utility>

#include <QHeaderView>
#include <QItemSelectionModel>

OutlineView::OutlineView(QWidget* parent) : QTreeView(parent), m_model(new OutlineModel(*this)) {
    m_model->setParent(this);
    m_model->setColumnIdentifiers({std::string()});
    setModel(m_model);
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Must follow setModel, which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OutlineView::selectionDidChange);
}

OutlineView::~OutlineView() = default;

void OutlineView::setDataSource(OutlineDataSource* dataSource) {
    m_model->setDataSource(dataSource);
}

OutlineDataSource* OutlineView::dataSource() const {
    return m_model->dataSource();
}

void OutlineView::setColumnIdentifiers(std::vector<std::string> identifiers) {
    m_model->setColumnIdentifiers(std::move(identifiers));
}

const std::vector<std::string>& OutlineView::columnIdentifiers() const {
    return m_model->columnIdentifiers();
}

void OutlineView::reloadData() {
    // Read before the reload: a model reset empties the selection model without emitting
    // selectionChanged, so the signal is sent by hand below.
    const bool hadSelection = selectionModel()->hasSelection();
    m_model->reload();
    if (hadSelection) {
        emit selectionDidChange();
    }
}

void OutlineView::expandItem(void* item, bool expandChildren) {
    if (item == nullptr) {
        if (expandChildren) {
            expandAll();
        }
        return;
    }
    // Finds only items the model has already asked for; any other is ignored.
    const QModelIndex index = m_model->indexForItem(item);
    if (!index.isValid()) {
        return;
    }
    if (expandChildren) {
        expandRecursively(index);
    } else {
        expand(index);
    }
}

// With A expanded over three children, its next sibling B is row 4; with A collapsed, row 1.
int OutlineView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return -1;
    }
    return m_model->visibleRowOfIndex(
        rows.front(), [this](const QModelIndex& index) { return isExpanded(index); });
}

void* OutlineView::itemAtRow(int row) const {
    return m_model->itemForIndex(m_model->indexAtVisibleRow(
        row, [this](const QModelIndex& index) { return isExpanded(index); }));
}

int OutlineView::rowForItem(void* item) const {
    return m_model->visibleRowOfIndex(
        m_model->indexForItem(item),
        [this](const QModelIndex& index) { return isExpanded(index); });
}

void OutlineView::selectRow(int row) {
    const QModelIndex index = m_model->indexAtVisibleRow(
        row, [this](const QModelIndex& shown) { return isExpanded(shown); });
    if (!index.isValid()) {
        // Reached for any row not shown, not just -1. The current index stays as it was.
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}
