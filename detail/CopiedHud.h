#pragma once

#include "toolkit/ProgressHud.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The "Copied to clipboard" confirmation of a pane: an overlay over the pane's view, made on the
// first copy and shown again by later ones, hidden about a second after each copy. Every copy
// schedules its own hide (a one-shot timer owned by this object, so a closed pane cancels the
// pending ones); the hide runs as a queued call on the GUI thread.
class CopiedHud : public QObject {
    Q_OBJECT

public:
    static constexpr int hideDelayMilliseconds = 1000;

    explicit CopiedHud(QObject* parent);

    static QString message();
    // The overlay's second line: when the copy will be cleared from the clipboard (empty when
    // copies are never cleared by time; a one-time code's time when that is shorter).
    static QString clearDelayMessage();

    // Shows the overlay over `view`.
    void show(QWidget* view);
    ProgressHud* hud() const { return m_hud; }
    // The overlay later copies show again (made by the next copy when null).
    void setHud(ProgressHud* hud) { m_hud = hud; }

private:
    QPointer<ProgressHud> m_hud;
};
