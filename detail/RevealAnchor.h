#pragma once

class QWidget;

// Moves `revealAnchor` (the hidden widget that a pane's reveal popover opens below) onto the
// pressed button `pressed`, in the coordinates of the anchor's parent. False, and nothing moved,
// when either is missing or the anchor has no parent.
bool moveRevealAnchorOnto(QWidget* revealAnchor, const QWidget* pressed);
