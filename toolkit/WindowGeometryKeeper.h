#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class Defaults;
class QScreen;
class QSplitter;
class QWidget;

// Remembers a window's geometry and its splitters' sizes between runs, separately for each
// screen configuration (a laptop alone and the laptop with a monitor each keep their own), in
// the defaults under "geometry/CONFIGURATION/...". Restoring keeps the window on the available
// area of the screen it was on (or the primary screen): moved back onto it and no larger than it.
//
// The window's geometry is saved when it closes and when the application quits; a splitter's
// sizes each time the user moves its handle.
class WindowGeometryKeeper : public QObject {
    Q_OBJECT

public:
    // Restores `window`'s remembered geometry (if any) and watches it; owned by the window.
    static WindowGeometryKeeper* install(QWidget* window);

    // Restores the remembered sizes of `splitter` (under `name`) and saves them as they change.
    static void keepSplitter(QSplitter* splitter, const QString& name);

    // The name of the screens' arrangement: each screen's size and position, in order.
    static QString screenConfiguration(const QList<QScreen*>& screens);
    // Where a window remembered at `remembered` goes on a screen whose available area is
    // `available`: no larger than it, and moved until it lies within it.
    static QRect clampedToScreen(const QRect& remembered, const QRect& available);

    // The defaults' keys, for the current screen configuration.
    static QString windowKey();
    static QString maximizedKey();
    static QString splitterKey(const QString& name);

    void save();
    void restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowGeometryKeeper(QWidget* window);

    QPointer<QWidget> m_window;
};
