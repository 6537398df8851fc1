/*
 * Adapts a TableDataSource to Qt's item model, caching its answers. A reload asks for the row
 * count and empties the cache; data and cellAt then go through cell, which has the source fill a
 * cell on first use. Changing the source or the columns reloads, because the cache is laid out by
 * both counts.
 */
#include "toolkit/TableModel.h"

#include "toolkit/TableDataSource.h"

#include <algorithm>
#include <utility>

#include <QPixmap>

TableModel::TableModel(TableView& tableView) : m_tableView(tableView) {}

TableModel::~TableModel() = default;

void TableModel::setDataSource(TableDataSource* dataSource) {
    m_dataSource = dataSource;
    reload();
}

void TableModel::setColumnIdentifiers(std::vector<std::string> identifiers) {
    m_columnIdentifiers = std::move(identifiers);
    reload();
}

void TableModel::reload() {
    beginResetModel();
    // A negative count from the source is treated as no rows.
    m_rowCount = m_dataSource != nullptr
                     ? std::max(0, m_dataSource->numberOfRowsInTableView(m_tableView))
                     : 0;
    m_cells.clear();
    // One empty slot per cell, stored row after row.
    m_cells.resize(static_cast<std::size_t>(m_rowCount) * m_columnIdentifiers.size());
    endResetModel();
}

const TableModel::Cell* TableModel::cell(int row, int column) const {
    if (row < 0 || row >= m_rowCount || column < 0 || column >= columnCount()) {
        return nullptr;
    }
    // With 3 columns, row 2 and column 1 land in slot 2 * 3 + 1 = 7.
    auto& slot = m_cells[static_cast<std::size_t>(row) * m_columnIdentifiers.size() +
                         static_cast<std::size_t>(column)];
    if (!slot) {
        // The source fills the cached cell in place, so it must not cause a reload meanwhile: that
        // would destroy the cell being filled.
        Cell& made = slot.emplace();
        if (m_dataSource != nullptr) {
            m_dataSource->tableViewViewForTableColumnRow(
                m_tableView, m_columnIdentifiers[static_cast<std::size_t>(column)], row, made.view);
        }
        if (!made.view.image().isNull()) {
            // The image is converted once here, so repeated painting reuses the icon.
            made.icon = QIcon(QPixmap::fromImage(made.view.image()));
        }
    }
    // The pointer is good only until the next reload clears the cache.
    return &*slot;
}

const TableCellView* TableModel::cellAt(int row, int column) const {
    const Cell* found = cell(row, column);
    return found != nullptr ? &found->view : nullptr;
}

int TableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : m_rowCount;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columnIdentifiers.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // Indexes of another model, such as a proxy, are refused because their rows may not match.
    if (!index.isValid() || index.model() != this) {
        return {};
    }
    const Cell* found = cell(index.row(), index.column());
    if (found == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return found->view.text();
    case Qt::DecorationRole:
        return found->icon.isNull() ? QVariant() : QVariant(found->icon);
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return QString::fromStdString(m_columnIdentifiers[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
