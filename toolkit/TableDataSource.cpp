/*
 * Supplies the fallback row height, taken from the view that asks.
 */
#include "toolkit/TableDataSource.h"

#include "toolkit/TableView.h"

double TableDataSource::tableViewHeightOfRow(TableView& tableView, int /*row*/) {
    return tableView.defaultRowHeight();
}
