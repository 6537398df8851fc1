#include "toolkit/ErrorLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QStyle>

ErrorLine::ErrorLine(QLabel* label, QWidget* parent)
    : QWidget(parent), m_label(label), m_icon(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const int side = label->fontMetrics().height();
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(side, side));
    m_icon->setAlignment(Qt::AlignTop);
    m_icon->setAccessibleName(tr("Error"));
    m_icon->setAccessibleDescription(tr("The message beside it is an error"));
    row->addWidget(m_icon, 0, Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, errorColour(palette.color(QPalette::Window)));
    label->setPalette(palette);
    m_icon->setVisible(!label->isHidden());
    label->installEventFilter(this);
}

ErrorLine* ErrorLine::wrap(QLabel* label) {
    QWidget* parent = label != nullptr ? label->parentWidget() : nullptr;
    QLayout* layout = parent != nullptr ? parent->layout() : nullptr;
    if (layout == nullptr || layout->indexOf(label) < 0) {
        return nullptr;
    }
    auto* line = new ErrorLine(label, parent);
    // Into the label's place first, then the label into the line.
    delete layout->replaceWidget(label, line);
    static_cast<QHBoxLayout*>(line->layout())->addWidget(label, 1);
    return line;
}

QColor ErrorLine::errorColour(const QColor& window) {
    // Dark red on a light window, a light red on a dark one: both read at a contrast of 4.5:1.
    return window.lightnessF() >= 0.5 ? QColor(0xB0, 0x00, 0x20) : QColor(0xFF, 0x8A, 0x80);
}

bool ErrorLine::eventFilter(QObject* watched, QEvent* event) {
    // The label's own show() and hide(), whether or not the scene is visible.
    if (watched == m_label && event->type() == QEvent::ShowToParent) {
        m_icon->setVisible(true);
    } else if (watched == m_label && event->type() == QEvent::HideToParent) {
        m_icon->setVisible(false);
    }
    return QWidget::eventFilter(watched, event);
}
