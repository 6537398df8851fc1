#pragma once

#include <string>
#include <vector>

#include <QTableView>

class TableCellView;
class TableDataSource;
class TableModel;

// A list of rows in columns filled by a TableDataSource, each cell an image and a text. Put it in
// a form as a QTableView promoted to TableView (header "toolkit/TableView.h"); the scene's wiring
// names its columns, sets its data source and connects selectionDidChange.
//
// Single selection of whole rows, no editing, no row header; the last column takes the rest of
// the width and cell images are drawn at iconSize() (48 x 48 by default).
class TableView : public QTableView {
    Q_OBJECT

public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    TableView(const TableView&) = delete;
    TableView& operator=(const TableView&) = delete;

    // Not owned; it must outlive the view or be replaced. Setting it reloads the data.
    void setDataSource(TableDataSource* dataSource);
    TableDataSource* dataSource() const;

    // The columns, left to right, by identifier (none by default). Setting them reloads the data.
    void setColumnIdentifiers(std::vector<std::string> identifiers);
    const std::vector<std::string>& columnIdentifiers() const;

    // Asks the data source again: number of rows, row heights, then cells as they are shown.
    // Clears the selection (emitting selectionDidChange when a row was selected).
    void reloadData();

    // The selected row, or -1 when no row is selected. (QTableView::selectRow selects one.)
    int selectedRow() const;

    // The cell shown at a row in the column with the given identifier; nullptr when there is none.
    const TableCellView* cellAt(int row, const std::string& tableColumn) const;

    // The height a row gets when the data source does not say otherwise.
    double defaultRowHeight() const;

    TableModel* tableModel() const { return m_model; }

signals:
    // The selected row changed: by the user, by selectRow / clearSelection, or by reloadData.
    void selectionDidChange();

private:
    void applyRowHeights();

    TableModel* m_model;
};
