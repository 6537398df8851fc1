#pragma once

#include <string>
#include <vector>

#include <QTreeView>

class OutlineDataSource;
class OutlineModel;

// A tree of rows filled by an OutlineDataSource, the outline of an outline-view based scene. Put
// it in a form as a QTreeView promoted to OutlineView (header "toolkit/OutlineView.h"); the
// scene's wiring sets its data source and connects selectionDidChange.
//
// The view shows one column per column identifier (one column, identifier "", by default), a
// single selection of whole rows, uniform row heights and no header unless the form shows one.
// Rows are numbered as shown, top to bottom, over the expanded tree ("flattened rows").
class OutlineView : public QTreeView {
    Q_OBJECT

public:
    explicit OutlineView(QWidget* parent = nullptr);
    ~OutlineView() override;

    OutlineView(const OutlineView&) = delete;
    OutlineView& operator=(const OutlineView&) = delete;

    // Not owned; it must outlive the view or be replaced (nullptr shows an empty outline).
    void setDataSource(OutlineDataSource* dataSource);
    OutlineDataSource* dataSource() const;

    void setColumnIdentifiers(std::vector<std::string> identifiers);
    const std::vector<std::string>& columnIdentifiers() const;

    // Forgets everything the data source answered and asks again; collapses every row and clears
    // the selection (emitting selectionDidChange when a row was selected).
    void reloadData();

    // Expands `item`, and with expandChildren every expandable item below it. nullptr is the root,
    // whose children are always shown: expandItem(nullptr, true) expands the whole tree.
    void expandItem(void* item, bool expandChildren = false);

    // The flattened row of the selected row, or -1 when no row is selected.
    int selectedRow() const;
    // The item shown in a flattened row, or nullptr for a row that is not shown.
    void* itemAtRow(int row) const;
    // The flattened row that shows `item`, or -1 when it is not shown (collapsed parent, or an
    // item never asked for).
    int rowForItem(void* item) const;
    // Selects the flattened row (clears the selection for -1), as the user would.
    void selectRow(int row);

    OutlineModel* outlineModel() const { return m_model; }

signals:
    // The selected row changed: by the user, by selectRow, or by reloadData clearing it.
    void selectionDidChange();

private:
    OutlineModel* m_model;
};
