#pragma once

#include "toolkit/TableCellView.h"

#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QIcon>

class TableDataSource;
class TableView;

// The QAbstractItemModel behind a TableView: it asks the view's TableDataSource for the number
// of rows once per reload and for each cell when it is first needed, and keeps the answers.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TableModel(TableView& tableView);
    ~TableModel() override;

    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    void setDataSource(TableDataSource* dataSource);
    TableDataSource* dataSource() const { return m_dataSource; }

    void setColumnIdentifiers(std::vector<std::string> identifiers);
    const std::vector<std::string>& columnIdentifiers() const { return m_columnIdentifiers; }

    // Drops the cached answers, asks for the number of rows again and resets the model.
    void reload();

    // The cell the data source filled for a row and column (asking for it if not yet cached);
    // nullptr outside the table.
    const TableCellView* cellAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Cell {
        TableCellView view;
        QIcon icon;
    };

    const Cell* cell(int row, int column) const;

    TableView& m_tableView;
    TableDataSource* m_dataSource = nullptr;
    std::vector<std::string> m_columnIdentifiers;
    int m_rowCount = 0;
    mutable std::vector<std::optional<Cell>> m_cells; // row-major, filled lazily
};
