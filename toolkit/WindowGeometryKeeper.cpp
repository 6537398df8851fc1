/*
 * Turns a window's rectangle, its maximized flag and splitter sizes into small entries in
 * Defaults, and reads them back. install() creates the keeper and restores at once; after that
 * save() runs from the event filter on Close and from the application's aboutToQuit.
 * keepSplitter() needs no keeper: it restores once, then a connection tied to the splitter writes
 * on each move. The keys are built from the screens present at each access, so a monitor plugged
 * in between restoring and saving leads to a different set of entries.
 */
#include "toolkit/WindowGeometryKeeper.h"

#include "toolkit/Defaults.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QWidget>

namespace {

QString rectText(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Expects the form rectText writes. "10,20,800,600" gives a rectangle; "10,20,800" and
// "10,20,0,600" give nullopt, and restore() then leaves the window alone. Negative x and y pass,
// since a screen left of or above the primary one has them.
std::optional<QRect> rectFromText(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(u',');
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int values[4] = {};
    for (qsizetype i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    if (values[2] <= 0 || values[3] <= 0) {
        return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

std::string key(const QString& text) {
    return text.toStdString();
}

} // namespace

WindowGeometryKeeper::WindowGeometryKeeper(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowGeometryKeeper::save);
}

WindowGeometryKeeper* WindowGeometryKeeper::install(QWidget* window) {
    if (window == nullptr) {
        return nullptr;
    }
    auto* keeper = new WindowGeometryKeeper(window);
    keeper->restore();
    return keeper;
}

QString WindowGeometryKeeper::screenConfiguration(const QList<QScreen*>& screens) {
    QStringList parts;
    for (const QScreen* screen : screens) {
        const QRect area = screen->geometry();
        // Letters and digits only: the name is part of a settings key.
        parts.append(QStringLiteral("%1x%2at%3_%4")
                         .arg(area.width())
                         .arg(area.height())
                         .arg(area.x())
                         .arg(area.y())
                         .replace(u'-', u'm'));
    }
    // A 1920x1080 screen at 0,0 and a 1280x1024 one at -1280,0 give
    // "1920x1080at0_0_1280x1024atm1280_0". The same screens listed in another order give another
    // name.
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(u'_');
}

QRect WindowGeometryKeeper::clampedToScreen(const QRect& remembered, const QRect& available) {
    // Shrinking comes first: it keeps each upper bound below from falling under its lower bound,
    // which std::clamp requires. QRect::right() is left + width - 1, hence the + 1. An 800 wide
    // window remembered at x 1500 on an area of 0 to 1919 moves to 1919 - 800 + 1 = 1120.
    const QSize size = remembered.size().boundedTo(available.size());
    const int x =
        std::clamp(remembered.x(), available.left(), available.right() - size.width() + 1);
    const int y =
        std::clamp(remembered.y(), available.top(), available.bottom() - size.height() + 1);
    return {QPoint(x, y), size};
}

QString WindowGeometryKeeper::windowKey() {
    return QStringLiteral("geometry/%1/window")
        .arg(screenConfiguration(QGuiApplication::screens()));
}

QString WindowGeometryKeeper::maximizedKey() {
    return QStringLiteral("geometry/%1/maximized")
        .arg(screenConfiguration(QGuiApplication::screens()));
}

QString WindowGeometryKeeper::splitterKey(const QString& name) {
    return QStringLiteral("geometry/%1/%2")
        .arg(screenConfiguration(QGuiApplication::screens()), name);
}

void WindowGeometryKeeper::save() {
    // A minimized window writes nothing, so the entries of the last save stay in force.
    if (!m_window || m_window->isMinimized()) {
        return;
    }
    Defaults defaults;
    const bool maximized = m_window->isMaximized() || m_window->isFullScreen();
    // A maximised window keeps the size it returns to.
    const QRect normal = maximized ? m_window->normalGeometry() : m_window->geometry();
    if (normal.isValid()) {
        defaults.setString(key(windowKey()), rectText(normal).toStdString());
    }
    defaults.setInteger(key(maximizedKey()), maximized ? 1 : 0);
    defaults.synchronize();
}

void WindowGeometryKeeper::restore() {
    if (!m_window) {
        return;
    }
    const Defaults defaults;
    const std::optional<std::string> text = defaults.stringForKey(key(windowKey()));
    const std::optional<QRect> remembered = text ? rectFromText(*text) : std::nullopt;
    if (!remembered) {
        return;
    }
    QScreen* screen = QGuiApplication::screenAt(remembered->center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    QRect placed = clampedToScreen(*remembered, screen->availableGeometry());
    // The minimum size wins over the clamp, so it must be set before install() to count here.
    placed.setSize(placed.size().expandedTo(m_window->minimumSize()));
    // The plain rectangle is set before the maximized state, so that leaving that state returns to
    // it.
    m_window->setGeometry(placed);
    if (defaults.integerForKey(key(maximizedKey())).value_or(0) == 1) {
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    }
}

void WindowGeometryKeeper::keepSplitter(QSplitter* splitter, const QString& name) {
    if (splitter == nullptr) {
        return;
    }
    {
        const Defaults defaults;
        if (const auto text = defaults.stringForKey(key(splitterKey(name)))) {
            QList<int> sizes;
            for (const QString& part : QString::fromStdString(*text).split(u',')) {
                bool ok = false;
                const int size = part.toInt(&ok);
                if (!ok || size < 0) {
                    // One bad part discards the whole list, so a splitter with panes keeps its
                    // sizes.
                    sizes.clear();
                    break;
                }
                sizes.append(size);
            }
            // The panes must already be added when keepSplitter() is called, or the counts differ
            // and nothing is restored.
            if (sizes.size() == splitter->count()) {
                splitter->setSizes(sizes);
            }
        }
    }
    // The splitter is also the connection's context object, so the lambda cannot run after the
    // splitter is destroyed.
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [splitter, name] {
        QStringList parts;
        for (const int size : splitter->sizes()) {
            parts.append(QString::number(size));
        }
        Defaults defaults;
        defaults.setString(key(splitterKey(name)), parts.join(u',').toStdString());
    });
}

bool WindowGeometryKeeper::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees Close before the window handles it, and the base call lets the event go on.
    if (watched == m_window && event->type() == QEvent::Close) {
        save();
    }
    return QObject::eventFilter(watched, event);
}
