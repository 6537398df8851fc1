#include "toolkit/PasswordRevealToggle.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace {

// An eye, struck through while the text is masked; drawn, as no icon theme can be relied on.
QIcon eyeIcon(const QColor& colour, bool struck) {
    QIcon icon;
    for (const int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, side / 12.0));
        painter.setBrush(Qt::NoBrush);
        const qreal s = side;
        QPainterPath outline;
        outline.moveTo(s * 0.06, s * 0.5);
        outline.quadTo(s * 0.5, s * 0.05, s * 0.94, s * 0.5);
        outline.quadTo(s * 0.5, s * 0.95, s * 0.06, s * 0.5);
        painter.drawPath(outline);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.14, s * 0.14);
        if (struck) {
            painter.drawLine(QPointF(s * 0.15, s * 0.85), QPointF(s * 0.85, s * 0.15));
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

PasswordRevealToggle::PasswordRevealToggle(QLineEdit* edit) : QObject(edit), m_field(edit) {
    m_action = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_action->setObjectName(QStringLiteral("showPasswordAction"));
    m_action->setCheckable(true);
    connect(m_action, &QAction::toggled, this, [this](bool shown) { show(shown); });
    edit->installEventFilter(this);
    show(false);
}

PasswordRevealToggle* PasswordRevealToggle::install(QLineEdit* edit) {
    return edit != nullptr ? new PasswordRevealToggle(edit) : nullptr;
}

QLineEdit* PasswordRevealToggle::field() const {
    return qobject_cast<QLineEdit*>(m_field.data());
}

bool PasswordRevealToggle::isShowing() const {
    const QLineEdit* shown = field();
    return shown != nullptr && shown->echoMode() == QLineEdit::Normal;
}

void PasswordRevealToggle::conceal() {
    if (m_action && m_action->isChecked()) {
        m_action->setChecked(false);
    } else {
        show(false);
    }
}

void PasswordRevealToggle::show(bool shown) {
    QLineEdit* edit = field();
    if (edit == nullptr || !m_action) {
        return;
    }
    edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    const QColor colour = edit->palette().color(QPalette::Text);
    m_action->setIcon(eyeIcon(colour, !shown));
    m_action->setText(shown ? tr("Hide Password") : tr("Show Password"));
    m_action->setToolTip(shown ? tr("Mask the password again") : tr("Show the password as typed"));
    // The field draws the action as a button of its own: named as the action.
    for (QObject* object : m_action->associatedObjects()) {
        if (auto* button = qobject_cast<QWidget*>(object); button != nullptr && button != edit) {
            button->setAccessibleName(m_action->text());
            button->setAccessibleDescription(m_action->toolTip());
        }
    }
}

bool PasswordRevealToggle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::Hide) {
        conceal();
    }
    return QObject::eventFilter(watched, event);
}
