/*
 * Builds a small panel whose visibility is driven by one opacity effect and one animation. Showing
 * and hiding both go through fadeTo or set the opacity directly, and m_hiding tells the
 * animation's end whether the widget must then be hidden. Changes to text or mode, and resizes of
 * the parent, end in recentre, which fits the panel to its contents and places it again.
 */
#include "toolkit/ProgressHud.h"

#include <QAccessible>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QVBoxLayout>

ProgressHud* ProgressHud::showHUDAddedTo(QWidget* parent, bool animated) {
    auto* hud = new ProgressHud(parent);
    hud->showAnimated(animated);
    return hud;
}

ProgressHud::ProgressHud(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_detailsLabel(new QLabel(this)),
      m_indicator(new QProgressBar(this)), m_opacity(new QGraphicsOpacityEffect(this)),
      m_fade(new QPropertyAnimation(m_opacity, QByteArrayLiteral("opacity"), this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    // An empty range makes QProgressBar show a busy animation instead of a percentage.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_indicator->setFixedWidth(64);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    m_label->setAlignment(Qt::AlignCenter);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
    QFont font = m_label->font();
    font.setBold(true);
    m_label->setFont(font);
    layout->addWidget(m_label);
    m_detailsLabel->setAlignment(Qt::AlignCenter);
    m_detailsLabel->setPalette(palette);
    m_detailsLabel->hide();
    layout->addWidget(m_detailsLabel);

    m_opacity->setOpacity(0.0);
    setGraphicsEffect(m_opacity);
    m_fade->setDuration(fadeMilliseconds);
    // Runs at the end of fades in both directions, so m_hiding decides. A fade stopped midway does
    // not emit finished.
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (m_hiding) {
            m_hiding = false;
            hide();
        }
    });

    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
    // An explicit hide keeps the overlay from appearing together with its parent when that is
    // first shown.
    hide();
}

ProgressHud::~ProgressHud() = default;

void ProgressHud::setMode(Mode mode) {
    m_mode = mode;
    // A hidden indicator gives up its place in the layout, so the panel's size changes and it has
    // to be centred again.
    m_indicator->setVisible(mode == Mode::Indeterminate);
    recentre();
}

QString ProgressHud::labelText() const {
    return m_label->text();
}

void ProgressHud::setLabelText(const QString& text) {
    m_label->setText(text);
    setAccessibleName(text);
    recentre();
}

QString ProgressHud::detailsLabelText() const {
    return m_detailsLabel->text();
}

void ProgressHud::setDetailsLabelText(const QString& text) {
    m_detailsLabel->setText(text);
    m_detailsLabel->setVisible(!text.isEmpty());
    setAccessibleDescription(text);
    recentre();
}

void ProgressHud::showAnimated(bool animated) {
    // Cleared first, so that a fade-out under way cannot hide the overlay once the new fade ends.
    m_hiding = false;
    recentre();
    raise();
    show();
    if (animated) {
        fadeTo(1.0);
    } else {
        m_fade->stop();
        m_opacity->setOpacity(1.0);
    }
    QAccessibleEvent announcement(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
}

void ProgressHud::hideAnimated(bool animated) {
    // An overlay that is already hidden has nothing to fade, so it takes the immediate path, which
    // also resets the opacity for the next show.
    if (!animated || isHidden()) {
        m_hiding = false;
        m_fade->stop();
        m_opacity->setOpacity(0.0);
        hide();
        return;
    }
    m_hiding = true;
    fadeTo(0.0);
}

double ProgressHud::opacity() const {
    return m_opacity->opacity();
}

// Starts from the current opacity, so reversing a fade does not jump: shown again at 0.4, it runs
// from 0.4 to 1.0, over the full duration.
void ProgressHud::fadeTo(double opacity) {
    m_fade->stop();
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

// The size must be settled before the position is computed from it. A panel 160 wide over a parent
// 400 wide lands at x = 120. Without a parent it is only resized.
void ProgressHud::recentre() {
    adjustSize();
    if (QWidget* over = parentWidget()) {
        move((over->width() - width()) / 2, (over->height() - height()) / 2);
    }
}

// Only observes the resize; the parent still handles the event itself.
bool ProgressHud::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        recentre();
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressHud::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(rect(), 10, 10);
}
