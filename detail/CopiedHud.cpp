/*
 * Shows one reusable overlay confirming a copy and hides it again by timer. The overlay is held
 * through a QPointer, so one destroyed with its view reads as null and the next show() makes
 * another.
 */
#include "detail/CopiedHud.h"

#include "toolkit/Pasteboard.h"

#include <chrono>
#include <optional>

#include <QMetaObject>
#include <QTimer>

CopiedHud::CopiedHud(QObject* parent) : QObject(parent) {}

QString CopiedHud::message() {
    return tr("Copied to clipboard");
}

QString CopiedHud::clearDelayMessage() {
    // A one-time code is cleared when it expires, which may come before the delay.
    const std::optional<std::chrono::milliseconds> delay = Pasteboard::clearsIn();
    if (!delay) {
        return {};
    }
    // Rounded up so that a remaining fraction never reads as 0 seconds: 1,500 ms gives 2, 400 ms
    // gives 1.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(*delay).count();
    if (seconds == 1) {
        return tr("Cleared in 1 second");
    }
    return tr("Cleared in %1 seconds").arg(seconds);
}

void CopiedHud::show(QWidget* view) {
    // The delay text is read afresh for each copy; `view` matters only when an overlay has to be
    // made.
    if (m_hud) {
        m_hud->setDetailsLabelText(clearDelayMessage());
        m_hud->showAnimated(true);
    } else if (view != nullptr) {
        // Labelled before it first shows, so that its announcement carries the message.
        auto* made = new ProgressHud(view);
        made->setMode(ProgressHud::Mode::Text);
        made->setLabelText(message());
        made->setDetailsLabelText(clearDelayMessage());
        made->showAnimated(true);
        m_hud = made;
    }
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again because the overlay may have gone during the delay.
                if (m_hud) {
                    m_hud->hideAnimated(true);
                }
            },
            Qt::QueuedConnection);
    });
    timer->start(hideDelayMilliseconds);
}
