/*
 * Passes data source, column and reload calls on to the TableModel it creates, then sets the row
 * heights anew. Resetting a model clears the selection without a signal from the selection model,
 * so each of these calls notes beforehand whether a row was selected and emits selectionDidChange
 * itself at the end. Other selection changes arrive through the connection made in the
 * constructor.
 */
#include "toolkit/TableView.h"

#include "toolkit/TableDataSource.h"
#include "toolkit/TableModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QHeaderView>
#include <QItemSelectionModel>

TableView::TableView(QWidget* parent) : QTableView(parent), m_model(new TableModel(*this)) {
    m_model->setParent(this);
    // setModel installs the selection model, so the connection to selectionModel() below has to
    // come after it.
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(48, 48));
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TableView::selectionDidChange);
}

TableView::~TableView() = default;

void TableView::setDataSource(TableDataSource* dataSource) {
    const bool hadSelection = selectionModel()->hasSelection();
    m_model->setDataSource(dataSource);
    applyRowHeights();
    if (hadSelection) {
        emit selectionDidChange();
    }
}

TableDataSource* TableView::dataSource() const {
    return m_model->dataSource();
}

void TableView::setColumnIdentifiers(std::vector<std::string> identifiers) {
    const bool hadSelection = selectionModel()->hasSelection();
    m_model->setColumnIdentifiers(std::move(identifiers));
    applyRowHeights();
    if (hadSelection) {
        emit selectionDidChange();
    }
}

const std::vector<std::string>& TableView::columnIdentifiers() const {
    return m_model->columnIdentifiers();
}

void TableView::reloadData() {
    const bool hadSelection = selectionModel()->hasSelection();
    m_model->reload();
    applyRowHeights();
    if (hadSelection) {
        emit selectionDidChange();
    }
}

void TableView::applyRowHeights() {
    TableDataSource* source = m_model->dataSource();
    if (source == nullptr) {
        return;
    }
    // Unlike the cells, heights are asked for all rows at once, on each reload.
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const double height = source->tableViewHeightOfRow(*this, row);
        // A NaN, infinite or negative answer leaves the row's height untouched; otherwise 23.5
        // becomes 24.
        if (std::isfinite(height) && height >= 0) {
            setRowHeight(row, static_cast<int>(std::lround(height)));
        }
    }
}

int TableView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

const TableCellView* TableView::cellAt(int row, const std::string& tableColumn) const {
    const auto& identifiers = m_model->columnIdentifiers();
    const auto found = std::find(identifiers.begin(), identifiers.end(), tableColumn);
    if (found == identifiers.end()) {
        return nullptr;
    }
    // The position among the identifiers is the model's column number; of two equal identifiers
    // the first is found.
    return m_model->cellAt(row, static_cast<int>(found - identifiers.begin()));
}

double TableView::defaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}
