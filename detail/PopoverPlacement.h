#pragma once

#include <QRect>
#include <QSize>

// Where the reveal popover goes, given its anchor (the pressed Reveal button, in global
// coordinates), the pane that presented it and the screen's available area: below the anchor's
// row when it fits there, above it when only that fits, otherwise on the roomier side (and then
// no taller than that side, so it scrolls). It never covers the anchor's row, so the row's Copy
// and Reveal stay in reach; horizontally it starts at the anchor and is moved left to stay
// within the pane, then within the screen.
namespace PopoverPlacement {

// The widest the popover may be: the pane's width, never more than the screen's.
int widthLimit(const QRect& pane, const QRect& available);
// The tallest the popover may be for a wanted height: the wanted height when it fits below or
// above the anchor, else the room of the roomier side.
int heightLimit(int wantedHeight, const QRect& anchor, const QRect& available);
// The popover's geometry for a size already limited by the two functions above.
QRect place(const QSize& size, const QRect& anchor, const QRect& pane, const QRect& available);

} // namespace PopoverPlacement
