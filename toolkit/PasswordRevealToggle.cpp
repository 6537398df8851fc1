/*
 * Puts a checkable button inside a line edit and lets its checked state decide whether the text is
 * masked. Clicks, keys and conceal() change that state, and its toggled signal leads to show(),
 * which sets the echo mode, icon and texts together. An event filter on the field masks it again
 * on hiding and calls place() when its size, style or font changes.
 */
#include "toolkit/PasswordRevealToggle.h"

#include <algorithm>

#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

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
        // A quadratic curve rises only halfway to its control point: from 0.5 towards 0.05 the lid
        // peaks at 0.275 of the side, 13.2 px in the 48 px pixmap.
        outline.quadTo(s * 0.5, s * 0.05, s * 0.94, s * 0.5);
        outline.quadTo(s * 0.5, s * 0.95, s * 0.06, s * 0.5);
        painter.drawPath(outline);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.14, s * 0.14);
        if (struck) {
            painter.drawLine(QPointF(s * 0.15, s * 0.85), QPointF(s * 0.85, s * 0.15));
        }
        // Painting has to end before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

PasswordRevealToggle::PasswordRevealToggle(QLineEdit* edit) : QObject(edit), m_field(edit) {
    m_button = new QToolButton(edit);
    m_button->setObjectName(QStringLiteral("showPasswordButton"));
    m_button->setCheckable(true);
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::ArrowCursor);
    // Reached by Tab, never by a click: the field keeps the focus while the user types.
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setIconSize(QSize(16, 16));
    connect(m_button, &QToolButton::toggled, this, [this](bool shown) { show(shown); });
    QWidget::setTabOrder(edit, m_button);

    auto* toggle = new QShortcut(shortcut(), edit);
    toggle->setContext(Qt::WidgetWithChildrenShortcut);
    // Flips the button instead of calling show(), so the checked state and the echo mode cannot
    // drift apart.
    connect(toggle, &QShortcut::activated, m_button, &QToolButton::toggle);

    edit->installEventFilter(this);
    // The button starts unchecked and so has emitted nothing yet; this call sets the first echo
    // mode, icon and texts.
    show(false);
    place();
}

PasswordRevealToggle* PasswordRevealToggle::install(QLineEdit* edit) {
    return edit != nullptr ? new PasswordRevealToggle(edit) : nullptr;
}

QKeySequence PasswordRevealToggle::shortcut() {
    return {Qt::ControlModifier | Qt::Key_H};
}

QAbstractButton* PasswordRevealToggle::button() const {
    return m_button;
}

QLineEdit* PasswordRevealToggle::field() const {
    return qobject_cast<QLineEdit*>(m_field.data());
}

bool PasswordRevealToggle::isShowing() const {
    const QLineEdit* shown = field();
    return shown != nullptr && shown->echoMode() == QLineEdit::Normal;
}

void PasswordRevealToggle::conceal() {
    // Unchecking reaches show(false) through toggled. An unchecked button would emit nothing, so
    // the other branch masks directly, which also covers an echo mode changed elsewhere.
    if (m_button && m_button->isChecked()) {
        m_button->setChecked(false);
    } else {
        show(false);
    }
}

void PasswordRevealToggle::show(bool shown) {
    QLineEdit* edit = field();
    if (edit == nullptr || !m_button) {
        return;
    }
    edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    const QColor colour = edit->palette().color(QPalette::Text);
    // The icon shows the present state, while the name and tooltip below tell what the next press
    // does.
    m_button->setIcon(eyeIcon(colour, !shown));
    const QString key = shortcut().toString(QKeySequence::NativeText);
    m_button->setAccessibleName(shown ? tr("Hide Password") : tr("Show Password"));
    m_button->setToolTip(shown ? tr("Mask the password again (%1)").arg(key)
                               : tr("Show the password as typed (%1)").arg(key));
    m_button->setAccessibleDescription(m_button->toolTip());
}

void PasswordRevealToggle::place() {
    QLineEdit* edit = field();
    if (edit == nullptr || !m_button) {
        return;
    }
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    // initFrom() fills in only the general widget state, so the frame width is added for the style
    // to inset by.
    panel.lineWidth = edit->hasFrame()
                          ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit)
                          : 0;
    const QRect inside = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
    const int side = std::min(inside.height(), m_button->sizeHint().height());
    // QRect::right() is left + width - 1, hence the + 1: with right() at 197 and a side of 20, the
    // button starts at 178 and covers 178 to 197.
    m_button->setGeometry(inside.right() - side + 1, inside.top() + (inside.height() - side) / 2,
                          side, side);
    const QMargins margins = edit->textMargins();
    // Setting margins updates the field's geometry, which can bring another resize and so another
    // call here; an unchanged side stops that.
    if (margins.right() != side) {
        edit->setTextMargins(margins.left(), margins.top(), side, margins.bottom());
    }
}

bool PasswordRevealToggle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field) {
        switch (event->type()) {
        // Qt also sends Hide when an ancestor is hidden, so closing the surrounding form masks the
        // text too.
        case QEvent::Hide:
            conceal();
            break;
        case QEvent::Resize:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            place();
            break;
        default:
            break;
        }
    }
    // The base filter returns false, so the field still handles each of these events itself.
    return QObject::eventFilter(watched, event);
}
