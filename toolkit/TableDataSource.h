#pragma once

#include <string>

class TableCellView;
class TableView;

// What a TableView asks its data source (and delegate). The answers are cached until the next
// TableView::reloadData: the number of rows and the heights once per reload, each cell when it
// is first shown.
class TableDataSource {
public:
    virtual ~TableDataSource() = default;

    virtual int numberOfRowsInTableView(TableView& tableView) = 0;
    // Fills the cell of the column with the given identifier in `row`; the view made the cell,
    // empty, for that column. A cell left alone stays empty.
    virtual void tableViewViewForTableColumnRow(TableView& tableView,
                                                const std::string& tableColumn, int row,
                                                TableCellView& cellView) = 0;
    // The height of `row` in pixels; the default keeps the view's default row height.
    virtual double tableViewHeightOfRow(TableView& tableView, int row);

protected:
    TableDataSource() = default;
    TableDataSource(const TableDataSource&) = default;
    TableDataSource& operator=(const TableDataSource&) = default;
};
