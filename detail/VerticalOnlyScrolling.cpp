/*
 * Keeps a scroll area's minimum width in step with the rows it holds. The constructor sets it
 * once, then the event filter on the rows widget calls update whenever their layout may have
 * changed. The rows widget is read only at construction, so it must be in the area before install
 * is called.
 */
#include "detail/VerticalOnlyScrolling.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

VerticalOnlyScrolling::VerticalOnlyScrolling(QScrollArea* area)
    : QObject(area), m_area(area), m_rows(area->widget()) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_rows) {
        m_rows->installEventFilter(this);
    }
    update();
}

QScrollArea* VerticalOnlyScrolling::area() const {
    return qobject_cast<QScrollArea*>(m_area.data());
}

void VerticalOnlyScrolling::install(QScrollArea* area) {
    if (area != nullptr) {
        new VerticalOnlyScrolling(area);
    }
}

int VerticalOnlyScrolling::minimumAreaWidth(const QScrollArea& area) {
    const QWidget* rows = area.widget();
    if (rows == nullptr) {
        return 0;
    }
    // Room for the vertical scroll bar too, which a long item shows.
    const int scrollBar = area.verticalScrollBar() != nullptr
                              ? area.verticalScrollBar()->sizeHint().width()
                              : area.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Rows at least 300 wide, a 16 pixel scroll bar and a 1 pixel frame on both sides give 300 +
    // 16 + 2 = 318.
    return rows->minimumSizeHint().width() + scrollBar + 2 * area.frameWidth();
}

void VerticalOnlyScrolling::update() {
    if (QScrollArea* shown = area()) {
        shown->setMinimumWidth(minimumAreaWidth(*shown));
    }
}

bool VerticalOnlyScrolling::eventFilter(QObject* watched, QEvent* event) {
    // A layout request is posted when a child's size hint changes. The event is only observed and
    // still goes on to the rows.
    if (watched == m_rows &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) {
        update();
    }
    return QObject::eventFilter(watched, event);
}
