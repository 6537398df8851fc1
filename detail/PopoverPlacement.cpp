/*
 * Works out the popover's size limits and position from plain rectangles, keeping no state.
 * Callers lay out the text within widthLimit(), pass the resulting height to heightLimit(), then
 * give the final size to place().
 */
#include "detail/PopoverPlacement.h"

#include <algorithm>

namespace {

int roomBelow(const QRect& anchor, const QRect& available) {
    // QRect::bottom() is the last row inside, so an anchor ending at 699 on an area ending at 1079
    // leaves 380 rows.
    return std::max(0, available.bottom() - anchor.bottom());
}

int roomAbove(const QRect& anchor, const QRect& available) {
    return std::max(0, anchor.top() - available.top());
}

} // namespace

namespace PopoverPlacement {

int widthLimit(const QRect& pane, const QRect& available) {
    const int screen = std::max(1, available.width());
    return pane.width() > 0 ? std::min(pane.width(), screen) : screen;
}

int heightLimit(int wantedHeight, const QRect& anchor, const QRect& available) {
    const int below = roomBelow(anchor, available);
    const int above = roomAbove(anchor, available);
    if (wantedHeight <= below || wantedHeight <= above) {
        return wantedHeight;
    }
    return std::max(1, std::max(below, above));
}

QRect place(const QSize& size, const QRect& anchor, const QRect& pane, const QRect& available) {
    const QSize shown = size.boundedTo(available.size());
    const int below = roomBelow(anchor, available);
    const int above = roomAbove(anchor, available);
    // If neither side fits, the roomier one is taken, and below wins a tie.
    const bool goesBelow = shown.height() <= below || (shown.height() > above && below >= above);
    int y = goesBelow ? anchor.bottom() + 1 : anchor.top() - shown.height();
    y = std::clamp(y, available.top(), available.bottom() - shown.height() + 1);

    int x = anchor.left();
    if (pane.width() > 0) {
        // The pane's left edge wins when the popover is wider than the pane. For a pane spanning
        // 100 to 499, a width of 300 and an anchor at 350, x becomes 200.
        x = std::max(std::min(x, pane.right() - shown.width() + 1), pane.left());
    }
    x = std::clamp(x, available.left(), available.right() - shown.width() + 1);
    return {QPoint(x, y), shown};
}

} // namespace PopoverPlacement
