/*
 * Lays one widget exactly over another by translating the target's position between coordinate
 * systems.
 */
#include "detail/RevealAnchor.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

bool moveRevealAnchorOnto(QWidget* revealAnchor, const QWidget* pressed) {
    if (revealAnchor == nullptr || pressed == nullptr || revealAnchor->parentWidget() == nullptr) {
        return false;
    }
    QWidget* within = revealAnchor->parentWidget();
    // mapTo needs `within` to be an ancestor of `pressed`; setGeometry takes coordinates of the
    // parent.
    revealAnchor->setGeometry(QRect(pressed->mapTo(within, QPoint(0, 0)), pressed->size()));
    return true;
}
