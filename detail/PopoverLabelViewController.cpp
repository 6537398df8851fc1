#include "detail/PopoverLabelViewController.h"

#include "detail/PopoverPlacement.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

PopoverLabelViewController::PopoverLabelViewController(QObject* parent) : ViewController(parent) {}

PopoverLabelViewController::~PopoverLabelViewController() {
    disconnect(m_focusWatch);
    disconnect(m_stateWatch);
}

void PopoverLabelViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (SecretTextView* shown = label()) {
        shown->setText(stringValue().value_or(QString()));
        shown->installEventFilter(this);
    }
}

QRect PopoverLabelViewController::fittedGeometry(const QRect& wanted, const QRect& available) {
    const QSize size = wanted.size().boundedTo(available.size());
    const int x = std::clamp(wanted.x(), available.left(), available.right() - size.width() + 1);
    const int y = std::clamp(wanted.y(), available.top(), available.bottom() - size.height() + 1);
    return {QPoint(x, y), size};
}

bool PopoverLabelViewController::eventFilter(QObject* watched, QEvent* event) {
    QWidget* window = presentationWindow();
    if (window != nullptr && watched == window && event->type() == QEvent::Show) {
        // Sent before the frame is mapped: it appears where it fits, with no visible jump.
        fitPresentationWindow();
        if (SecretTextView* text = label()) {
            // The popup gives the focus to its focus widget as it opens: the text, so that the
            // keyboard selects and copies it at once.
            text->setFocus(Qt::PopupFocusReason);
        }
        closeOnFocusLoss();
    } else if (watched == m_label && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        close();
        return true;
    } else if (watched == m_label && event->type() == QEvent::KeyPress &&
               forwardWindowShortcut(*static_cast<QKeyEvent*>(event))) {
        return true;
    } else if (window != nullptr && watched == window &&
               event->type() == QEvent::WindowDeactivate) {
        close();
    }
    return ViewController::eventFilter(watched, event);
}

void PopoverLabelViewController::fitPresentationWindow() {
    QWidget* window = presentationWindow();
    SecretTextView* text = label();
    if (window == nullptr || text == nullptr) {
        return;
    }
    // The segue put the frame just below its anchor: that point is on the anchor's screen unless
    // the anchor sits at the screen's very bottom, where the presenter's view is.
    QScreen* screen = QGuiApplication::screenAt(window->geometry().topLeft());
    if (ViewController* presenter = presentingViewController();
        screen == nullptr && presenter != nullptr && presenter->view() != nullptr) {
        screen = presenter->view()->screen();
    }
    if (screen == nullptr) {
        screen = window->screen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QRect anchor = presentationAnchorRect();
    if (anchor.isNull()) {
        anchor = QRect(window->pos(), QSize(0, 0));
    }
    // As wide as the pane that shows the secret (never the screen's width), so that a long secret
    // wraps where the user reads it.
    QRect pane;
    if (ViewController* presenter = presentingViewController();
        presenter != nullptr && presenter->view() != nullptr) {
        const QWidget* shownIn = presenter->view();
        pane = QRect(shownIn->mapToGlobal(QPoint(0, 0)), shownIn->size());
    }

    // What the frame adds around the text (margins, frame), then the text laid out in the rest.
    const auto relayout = [text, window] {
        for (QWidget* widget = text->parentWidget(); widget != nullptr;
             widget = widget->parentWidget()) {
            if (QLayout* layout = widget->layout()) {
                layout->invalidate();
                layout->activate();
            }
            if (widget == window) {
                break;
            }
        }
    };
    text->setMaximumTextWidth(0);
    text->setMaximumTextHeight(0);
    relayout();
    const QSize around = (window->sizeHint() - text->sizeHint()).expandedTo(QSize(0, 0));
    const int widest = PopoverPlacement::widthLimit(pane, available);
    text->setMaximumTextWidth(std::max(1, widest - around.width()));
    relayout();
    // Downward (or upward) as far as there is room before it scrolls.
    const int wanted = text->sizeHint().height() + around.height();
    const int tallest = PopoverPlacement::heightLimit(wanted, anchor, available);
    const bool scrolls = tallest < wanted;
    // A scroll bar shown while the frame still had its first, smaller size would stay and take
    // the room of the text's last characters, wrapping them onto a hidden line: it shows only
    // when the text is taller than the room.
    text->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (scrolls) {
        text->setMaximumTextHeight(std::max(1, tallest - around.height()));
        relayout();
    }
    const QSize size = text->sizeHint() + around;
    window->setGeometry(
        fittedGeometry(PopoverPlacement::place(size, anchor, pane, available), available));
}

bool PopoverLabelViewController::forwardWindowShortcut(const QKeyEvent& key) {
    // The text's own keys stay with it.
    if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll) ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        return false;
    }
    ViewController* presenter = presentingViewController();
    QWidget* window = presenter != nullptr && presenter->view() != nullptr
                          ? presenter->view()->window()
                          : nullptr;
    if (window == nullptr) {
        return false;
    }
    // A popup takes every key, so the window's shortcuts (Ctrl+F above all) would do nothing
    // while it is open: the popover closes and the window's action runs.
    const QKeySequence pressed(key.keyCombination());
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            close();
            action->trigger();
            return true;
        }
    }
    return false;
}

void PopoverLabelViewController::closeOnFocusLoss() {
    if (m_focusWatch) {
        return;
    }
    // A popup frame is never the active window, so it sees no deactivation of its own: the focus
    // moving to a widget outside it (including none: the application lost the focus) and the
    // application going inactive close it. Another popup (the text's context menu) does not.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
            QWidget* window = presentationWindow();
            if (window == nullptr) {
                return;
            }
            if (now != nullptr &&
                (now->window() == window || now->window()->windowType() == Qt::Popup)) {
                return;
            }
            close();
        });
    m_stateWatch = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                           [this](Qt::ApplicationState state) {
                               if (state != Qt::ApplicationActive) {
                                   close();
                               }
                           });
}

void PopoverLabelViewController::close() {
    disconnect(m_focusWatch);
    disconnect(m_stateWatch);
    if (QWidget* window = presentationWindow()) {
        window->close();
    }
}
