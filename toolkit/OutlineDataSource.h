#pragma once

#include <string>

#include <QIcon>
#include <QString>

class OutlineView;

// What an OutlineView asks its data source. Items are opaque pointers chosen by the data source;
// the root of the tree is nullptr. Each item must appear once in the tree and stay valid until
// the next OutlineView::reloadData (the view caches the tree's shape and its items between two
// reloads and asks again only for what it has not seen yet).
//
// The view asks for the children of the root, and for the children of an item only when the
// item is expandable; an item that is not expandable shows no children.
class OutlineDataSource {
public:
    virtual ~OutlineDataSource() = default;

    virtual int outlineViewNumberOfChildrenOfItem(OutlineView& outlineView, void* item) = 0;
    virtual bool outlineViewIsItemExpandable(OutlineView& outlineView, void* item) = 0;
    virtual void* outlineViewChildOfItem(OutlineView& outlineView, int index, void* item) = 0;
    // The text shown for `item` in the column with the given identifier.
    virtual QString outlineViewObjectValueForTableColumnByItem(OutlineView& outlineView,
                                                               const std::string& tableColumn,
                                                               void* item) = 0;
    // How a row looks besides its text, asked whenever the row is drawn: the icon before its
    // first column's text, its tool tip (also its accessible description), and whether it is
    // dimmed (drawn in the disabled text colour; it can still be selected). By default: no icon,
    // no tool tip, not dimmed.
    virtual QIcon outlineViewIconForItem(OutlineView& /*outlineView*/, void* /*item*/) {
        return {};
    }
    virtual QString outlineViewToolTipForItem(OutlineView& /*outlineView*/, void* /*item*/) {
        return {};
    }
    virtual bool outlineViewIsItemDimmed(OutlineView& /*outlineView*/, void* /*item*/) {
        return false;
    }

protected:
    OutlineDataSource() = default;
    OutlineDataSource(const OutlineDataSource&) = default;
    OutlineDataSource& operator=(const OutlineDataSource&) = default;
};
