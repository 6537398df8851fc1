#include "toolkit/KeyboardLockState.h"

#include <QGuiApplication>
#include <QKeyEvent>

#if QT_CONFIG(xcb)
#include <cstdlib>
#include <xcb/xcb.h>

static_assert(KeyboardLockState::lockMask == XCB_MOD_MASK_LOCK);
#endif

KeyboardLockState KeyboardLockState::platform() {
    const QString name = QGuiApplication::platformName();
    if (name == u"xcb") {
        return KeyboardLockState(Source::X11);
    }
    if (name.startsWith(u"wayland")) {
        return KeyboardLockState(Source::Wayland);
    }
    return KeyboardLockState(Source::None);
}

std::optional<bool> KeyboardLockState::capsLockNow() const {
    if (m_source != Source::X11) {
        return std::nullopt;
    }
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return std::nullopt;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) {
        return std::nullopt;
    }
    // The pointer query answers with the keyboard's modifier state too (core protocol).
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, screens.data->root), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    const bool on = (reply->mask & XCB_MOD_MASK_LOCK) != 0;
    std::free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb allocates its replies with malloc
    return on;
#else
    return std::nullopt;
#endif
}

std::optional<bool> KeyboardLockState::capsLockAfter(const QKeyEvent& event) const {
    if (m_source == Source::None || event.nativeScanCode() == 0) {
        return std::nullopt;
    }
    if (event.key() == Qt::Key_CapsLock) {
        // The event's state is the one before the key: ask the server for the one after, where
        // it can be asked; else the press turns it over and the release tells nothing (xkb
        // unlocks at the release of a press that found the lock on).
        if (const std::optional<bool> now = capsLockNow()) {
            return now;
        }
        if (event.type() != QEvent::KeyPress) {
            return std::nullopt;
        }
        return (event.nativeModifiers() & lockMask) == 0;
    }
    if (event.type() != QEvent::KeyPress) {
        return std::nullopt;
    }
    return (event.nativeModifiers() & lockMask) != 0;
}
