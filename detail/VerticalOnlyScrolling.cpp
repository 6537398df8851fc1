#include "detail/VerticalOnlyScrolling.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

VerticalOnlyScrolling::VerticalOnlyScrolling(QScrollArea* area) : QObject(area), m_area(area) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (QWidget* rows = area->widget()) {
        rows->installEventFilter(this);
    }
    update();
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
    return rows->minimumSizeHint().width() + scrollBar + 2 * area.frameWidth();
}

void VerticalOnlyScrolling::update() {
    if (m_area) {
        m_area->setMinimumWidth(minimumAreaWidth(*m_area));
    }
}

bool VerticalOnlyScrolling::eventFilter(QObject* watched, QEvent* event) {
    if (m_area && watched == m_area->widget() &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) {
        update();
    }
    return QObject::eventFilter(watched, event);
}
